#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tovanest {

// The second edition's event-and-user-property service (a static class): started with the
// project's app id, its collection address, a mode and the device's time zone; named events with
// a property dictionary, to which it adds the dynamic super properties of its provider; user
// properties set or set once; an account id; automatic events by kind; flush and the track status
// stop. Before it is started, and after the stop, it accepts every call and records nothing.
// Not there yet: the service's own kit. This stand-in keeps what it received in Records() and the
// user's properties in Profile(), and hands each record to the analytics stream. The app id and
// the address are kept for tests and never logged or streamed.
class VedidEdadedovService {
public:
    using Properties = std::vector<std::pair<std::string, std::string>>;
    struct Settings {
        std::string appId;
        std::string server;
        std::string mode;
        int timeZoneMinutes = 0;
    };
    // Automatic events by kind, as bits.
    enum AutoTrack { AppStart = 1, AppEnd = 2, AppInstall = 4, AppViewScreen = 8, AppClick = 16, AppCrash = 32 };
    struct Record {
        std::string kind;  // "track", "user_set", "user_set_once", "login"
        std::string name;  // the event's name (track), else empty (login: the account id)
        Properties properties;
        Properties superProperties;  // track only
    };

    VedidEdadedovService() = delete;

    static void Start(Settings settings);
    static bool Started() { return s_started && !s_stopped; }
    static void EnableLog(bool on) { s_log = on; }
    static void SetDynamicSuperProperties(std::function<Properties()> provider) { s_provider = std::move(provider); }
    static void EnableAutoTrack(int kinds);
    static void Track(const std::string& name, const Properties& properties);
    static void UserSet(const Properties& properties);
    static void UserSetOnce(const Properties& properties);
    static void Login(const std::string& accountId);
    static void Flush() { ++s_flushes; }
    static void SetTrackStatusStop() { s_stopped = true; }

    static const Settings& CurrentSettings() { return s_settings; }
    static bool LogEnabled() { return s_log; }
    static int AutoTrackKinds() { return s_autoTrack; }
    static bool Stopped() { return s_stopped; }
    static int Flushes() { return s_flushes; }
    // Calls that came while the service was not running (accepted, not recorded).
    static int Unrecorded() { return s_unrecorded; }
    static const std::vector<Record>& Records() { return s_records; }
    static const std::map<std::string, std::string>& Profile() { return s_profile; }
    static void Reset();

private:
    static bool Accepting();
    static void Keep(Record record);

    static inline bool s_started = false;
    static inline bool s_stopped = false;
    static inline bool s_log = false;
    static inline int s_autoTrack = 0;
    static inline int s_flushes = 0;
    static inline int s_unrecorded = 0;
    static Settings s_settings;
    static inline std::function<Properties()> s_provider;
    static inline std::vector<Record> s_records;
    static inline std::map<std::string, std::string> s_profile;
};

}  // namespace tovanest
