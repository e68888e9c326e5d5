#pragma once

#include <string>

#include "cloud/CloudObject.h"
#include "social/PersonalMessageType.h"

namespace tovanest {

// One direct message between two players, a record of "PersonalMessageTable". Fields read as 0
// or no text when absent, null or of another kind; setters change the client copy only.
class PersonalMessage : public CloudObject {
public:
    // The sender's cloud account.
    std::string userId() const { return Get<std::string>("userId"); }
    void userId(const std::string& v) { Item("userId", v); }
    std::string userName() const { return Get<std::string>("userName"); }
    void userName(const std::string& v) { Item("userName", v); }
    // The receiver's cloud account.
    std::string addressee() const { return Get<std::string>("addressee"); }
    void addressee(const std::string& v) { Item("addressee", v); }
    // The id of the team entry this message answers, or no text.
    std::string fromMessage() const { return Get<std::string>("fromMessage"); }
    void fromMessage(const std::string& v) { Item("fromMessage", v); }
    PersonalMessageType messageType() const { return static_cast<PersonalMessageType>(Get<int>("messageType")); }
    void messageType(PersonalMessageType v) { Item("messageType", static_cast<int>(v)); }
    std::string content() const { return Get<std::string>("content"); }
    void content(const std::string& v) { Item("content", v); }
};

}  // namespace tovanest
