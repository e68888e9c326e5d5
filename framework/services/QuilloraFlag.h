#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "framework/services/CloudFlagInterface.h"

namespace tovanest {

// Remote flags from the server's extension text, kept under "ServerExtend": pairs separated by
// "|", each a name and a value separated by ",". Empty pieces and pieces without a value are
// skipped, the first occurrence of a name wins and parts after the value are ignored:
// "a,1|b|a,2||c,x,y" gives a = 1 and c = x.
class QuilloraFlag : public CloudFlagInterface {
public:
    static constexpr const char* kStoreKey = "ServerExtend";

    // Parses the stored text.
    QuilloraFlag();

    // Blank serverdata only parses the stored text again (no callback); otherwise the text is
    // stored, parsed, and onComplete runs.
    void LoadServerFlag(std::string_view serverdata, std::function<void()> onComplete = {}) override;
    void SetLoadCondition(std::function<bool()> /*condition*/) override {}
    // The value text as an int; a value that is no int is logged and reads as the default.
    int GetIntFlag(std::string_view key) const override;
    int GetIntFlag(std::string_view key, int defaultValue) const override;
    std::string GetStringFlag(std::string_view key) const override;
    bool IsActive() const override { return true; }
    void Update() override {}
    bool IsLoadFinished() const override { return true; }

    const std::map<std::string, std::string, std::less<>>& GetDatas() const { return m_serverExtend; }
    void Dump() const {}

private:
    void Parse();

    std::map<std::string, std::string, std::less<>> m_serverExtend;
};

}  // namespace tovanest
