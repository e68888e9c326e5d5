#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/CloudRequestState.h"
#include "cloud/HeadParameters.h"
#include "platform/json/Value.h"
#include "platform/text/DateTime.h"

namespace tovanest {

class CloudBucket;

// One backend user account as the client knows it: its user data (system fields and the game's
// own fields), the credentials its requests carry, and the server clock's offset learned at login.
// Users live in shared pointers (CloudUser::Make, or the game user's); a request keeps its user
// alive until its callback has run. Every request returns at once and calls back in a later
// frame with (the user or none, the outcome); an update with nothing to send calls back at once
// with success and 200.
//
// On Quillora the server copy holds the fields as last exchanged, and an update sends only what
// differs from it; on Kii it stays empty and an update sends every field.
class CloudUser : public std::enable_shared_from_this<CloudUser> {
public:
    using Callback = std::function<void(std::shared_ptr<CloudUser> user, const CloudRequestState& outcome)>;
    using StateCallback = std::function<void(const CloudRequestState& outcome)>;
    using FieldsChange = std::function<void(const std::string& field)>;

    HeadParameters HeadPars;
    platform::json::Value m_userData = platform::json::Value::object();
    platform::json::Value m_serverData = platform::json::Value::object();
    // Runs once for every field that a successful Update sent, after its callback.
    FieldsChange OnFieldsChange;
    platform::TimeSpan m_serverTimeSpan;
    platform::DateTime m_loginTime = platform::DateTime::MinValue;

    // The settings component's credentials.
    CloudUser();
    virtual ~CloudUser() = default;
    static std::shared_ptr<CloudUser> Make() { return std::make_shared<CloudUser>(); }

    // ---- fields (user data, no request) ----
    const platform::json::Value* Item(std::string_view key) const;
    void Item(std::string_view key, platform::json::Value value);
    bool Has(std::string_view key) const;
    void Remove(std::string_view key);
    // int, std::int64_t, double and std::string: the default when the key is absent; a value that
    // does not convert throws CloudUser::ConvertError.
    template <class T>
    T Get(std::string_view key) const;
    struct ConvertError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    std::string UserId() const;
    void UserId(std::string id);
    std::string Account() const;
    void Account(std::string name);
    std::string Passward() const;
    void Passward(std::string password);
    // "User0" reads as "User"; absent as empty text.
    std::string DisplayName() const;
    void DisplayName(std::string name);
    // Kii: the digits of "emailAddress" before the deployment's e-mail suffix; Quillora: "numid".
    // 0 when absent, empty or not a number.
    std::int64_t NumberId() const;
    void NumberId(std::int64_t id);
    // The device's UTC now corrected by the offset learned at the last login.
    platform::DateTime ServerTime() const;
    platform::DateTime LoginTime();
    void LoginTime(platform::DateTime time);

    std::string ToJson() const;
    void LoadFrom(const platform::json::Value& json);
    void LoadFrom(const CloudUser& user);
    // A user-scope bucket of that name. Not there yet: the bucket's owning user (BelongUser); it
    // reaches the caller's own buckets through the token it carries.
    std::shared_ptr<CloudBucket> CreateBucket(std::string name);

    // The server's UTC clock from an answer's "date" header; the device's UTC now when the text
    // is no date.
    static platform::DateTime GMT2Local(std::string_view text);
    // Drops every custom field; clearFull also drops "JoinVersion", "JoinConfigVersion" and
    // "ChannelName".
    void ClearCustomerData(bool clearFull);

    // The e-mail suffix of Kii number ids, a deployment setting.
    static inline std::string EmailSuffix = "@players.tovanest.invalid";

    // ---- requests ----
    void Register(StateCallback callback);
    void Login(Callback callback);
    void LoginWithToken(Callback callback);
    void Refresh(Callback callback);
    // Throws std::logic_error "User not login!" without a user id.
    void Update(Callback callback);
    void Delete(std::function<void()> callback);

protected:
    bool IsQuillora() const { return HeadPars.ServerType == CloudServerType::Quillora; }
    // Learns the server-clock offset from a login's answer (its "date" header or "_time").
    void LearnServerTime(const platform::json::Value& answer, std::string_view dateHeader);
    // Every member into the user data and, on Quillora, into the server copy.
    void Merge(const platform::json::Value& answer);
    // Runs a request whose answer is the user record: a failed request or an answer that is no
    // JSON object calls back with no user; otherwise `apply` takes the answer in first.
    void RunForUser(std::shared_ptr<platform::WebRequest> request, Callback callback,
                    std::function<void(CloudUser& self, platform::json::Value& answer, const platform::WebRequest& done)> apply);
};

}  // namespace tovanest
