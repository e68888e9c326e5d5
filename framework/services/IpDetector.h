#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/json/Record.h"
#include "platform/routine/Routine.h"

namespace tovanest {

// Finds the player's country (and region) from the device's public address through an IP
// geolocation web service: a plain GET of ServiceUrl that answers JSON for the caller's own
// address. The last answer is kept, as received, under "UserIPData"; the one in force for this
// run is UserIpData. GetCountryCode answers its country code, or one from the device's language.
//
// The answer holds the player's public address and city, so its text is written to the log only
// in develop mode.
class IpDetector {
public:
    enum class IpState { None = 0, Success = 1, NetError = 2, DataError = 3 };

    // The service's answer; members it does not list are ignored.
    struct IpData {
        std::string Status;       // "status" ("success" on success; not checked)
        std::string Country;      // "country"
        std::string IpAddress;    // "query": the public address the service saw
        std::string CountryCode;  // "countryCode"
        std::string Region;       // "region"
        std::string RegionName;   // "regionName"
        std::string City;         // "city"

        static constexpr auto jsonFields = platform::json::Fields{
            platform::json::Field{"status", [](auto& r) -> auto& { return r.Status; }},
            platform::json::Field{"country", [](auto& r) -> auto& { return r.Country; }},
            platform::json::Field{"query", [](auto& r) -> auto& { return r.IpAddress; }},
            platform::json::Field{"countryCode", [](auto& r) -> auto& { return r.CountryCode; }},
            platform::json::Field{"region", [](auto& r) -> auto& { return r.Region; }},
            platform::json::Field{"regionName", [](auto& r) -> auto& { return r.RegionName; }},
            platform::json::Field{"city", [](auto& r) -> auto& { return r.City; }},
        };
    };

    using Callback = std::function<void(const std::optional<IpData>&)>;

    static constexpr const char* kStoreKey = "UserIPData";

    // The first detector made; later ones leave it.
    static IpDetector* Instance;
    // The answer in force for this run.
    static std::optional<IpData> UserIpData;
    // The geolocation service's JSON endpoint. Empty (the default: no service is configured)
    // makes every lookup a network failure without a request.
    static std::string ServiceUrl;

    IpDetector();
    ~IpDetector();
    IpDetector(const IpDetector&) = delete;
    IpDetector& operator=(const IpDetector&) = delete;

    // Starts the lookup; onComplete later runs once, from Update, with the answer or with none.
    // Does nothing at all while an answer is in force. With activeCondition, an answer waits until
    // the condition holds (failures do not wait).
    void GetUserIpInformation(Callback onComplete, std::function<bool()> activeCondition = {});
    // Delivers the outcome to the waiting callback.
    void Update();

    // The upper-cased country code of the answer in force when it has one, else the code of the
    // device's system language ("" for a language without one).
    static std::string GetCountryCode();

    IpState Result() const { return m_result; }

private:
    platform::Routine Request(std::shared_ptr<IpDetector*> self);
    // The answer text as a record; none for text that holds none ("", "null"). error is set when
    // the text does not parse as an answer.
    static std::optional<IpData> ParseAnswer(const std::string& text, bool& error);
    static void LogAnswer(const std::string& text);

    std::function<bool()> m_activeCondition;
    Callback m_onComplete;
    IpState m_result = IpState::None;
    // Lets the request routine find out whether this detector still exists.
    std::shared_ptr<IpDetector*> m_self;
};

}  // namespace tovanest
