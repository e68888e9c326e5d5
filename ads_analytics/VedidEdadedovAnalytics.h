#pragma once

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/util/Singleton.h"

namespace tovanest {

// The facade of the second edition's event-and-user-property service (VedidEdadedovService). The
// one instance is made by the application's second start-up step; it starts the service only in
// the second edition, with the feature switch "ThinkingAnalytics" on and a device that is not and
// never was in develop mode at such a start ("VedidEdadedovAnalyticsDEV"). The service's app id and
// collection address come from the edition's settings (AppSkin), never from the code. Features
// report through the facade whether or not the service was started: Events and UserProperties
// keep every report made through it, the service records only what reached it while running.
class VedidEdadedovAnalytics : public Singleton<VedidEdadedovAnalytics> {
public:
    using Properties = std::vector<std::pair<std::string, std::string>>;
    struct Event {
        std::string name;
        Properties properties;
    };
    // What the facade reads of the player, the purchases, the lives and the level data, which live
    // in the folders above; the game's start-up fills `facts` in (none: all zero).
    struct Facts {
        float totalPurchase = 0;
        int purchaseCount = 0;
        int availableStage = 0;
        int curStageNum = 0;
        int lives = 0;
        int coins = 0;
        int diamonds = 0;
        int totalRoom = 0;
        int dataVersion = 0;
        // Only while the dynamic step manager exists. Not there yet: the step tuning is a static
        // table with no manager object, so the start-up leaves it empty.
        std::optional<int> dynamicStep;
        std::string nickName;
        bool before100HappenedPurchase = false;
    };
    // An order as the purchase layer reports it: its state (2 = complete), product, price and
    // currency code.
    struct Order {
        int state = 0;
        std::string purchaseId;
        float price = 0;
        std::string currencyCode;
    };
    static constexpr const char* kDevKey = "VedidEdadedovAnalyticsDEV";
    static constexpr int kOrderComplete = 2;
    static constexpr const char* kTimeFormat = "yyyy-MM-dd HH:mm:ss.fff";

    static inline Facts (*facts)() = nullptr;
    // Subscribes the purchase handler to the purchase layer's reports; answers an id for the
    // unsubscription. Filled in by the game's start-up.
    static inline std::function<int(std::function<void(const Order&)>)> addOnBuyAnalytics;
    static inline std::function<void(int)> removeOnBuyAnalytics;
    // The developer switch that logs what the facade reports.
    static inline bool (*showLog)() = nullptr;

    // Stores the instance and starts the service (InitSDK). Throws "重复的单例!" when one exists.
    VedidEdadedovAnalytics();
    ~VedidEdadedovAnalytics();
    VedidEdadedovAnalytics(const VedidEdadedovAnalytics&) = delete;
    VedidEdadedovAnalytics& operator=(const VedidEdadedovAnalytics&) = delete;

    static inline VedidEdadedovAnalytics*& Instance = s_instance;

    // The start-up rule (see the class); the constructor calls it.
    void InitSDK();
    bool ServiceStarted() const { return m_started; }
    // Develop mode now, or once before at a start ("VedidEdadedovAnalyticsDEV" stored).
    static bool HasOpenDev();
    // Marks the device once: stores the key and tells the (not started) service "IsDev", a flush
    // and the track status stop; nothing when the key is stored.
    static void OnOpenDev();

    // Subscribes OnLoadAFInstallData to the plugin's install-data event (first start-up step).
    static void AddOnLoadAFInstallDataListener();
    // "User_source_media" and "User_source_campaign" from the install data; absent stays absent.
    static void OnLoadAFInstallData(const std::optional<std::string>& mediaSource,
                                    const std::optional<std::string>& campaign, const std::string& campaignId);

    // The login report, once the start screen has loaded.
    void OnLogin();
    // "power", "coins" and "diamond" when the game loses focus.
    void OnGamePause();
    // The purchase report: only a complete order sends anything.
    void OnBuyAnalytics(const Order& order);
    // The account id: the cloud account's numeric id.
    void Track_first_check_id(const std::string& playerUid);

    // The service calls: pass on (recording in Events / UserProperties) and log with the switch.
    static void Track(const std::string& eventName, const Properties& properties);
    static void UserSet(const Properties& properties);
    static void UserSetOnce(const Properties& properties);
    // The super properties the service adds to every event it records.
    Properties GetDynamicSuperProperties() const;
    // "key: value, " for each entry, in order; empty for none.
    static std::string ParseStr(const Properties* properties);
    // major.minor.patch of a version number: 10402 gives "1.4.2".
    static std::string ConvertToVersionString(int versionNumber);

    // Events.
    void Track_Purchase(const std::string& goods_id, bool if_first, float pay_amount, const std::string& pay_currency);
    void Track_register();
    void Track_login(const std::string& timeStr, bool isFirst);
    // "logout" with "#duration", the seconds since the start.
    void Track_logout();
    void Track_champion_progress(int num, const std::string& type, const std::string& item);
    void Track_stage_start(int stage, int tryTimes);
    void Track_stage_failed(int stage, int tryTimes);
    void Track_stage_win(int stage, int tryTimes, bool ifAddStep, int preRewardLevel, int leftSteps);
    void Track_stage_end(int stageNum, int stepNum, int preRewardLevel, const std::string& endType, int tryCount,
                         bool ifUseItem, int timeSec, int leftSteps, int useSteps, int addSteps);
    void Track_add_step(int use_diamond_num, bool if_use_item);
    void Track_decor_room(int use_coins_num);
    void Track_Unlock_room(int room_num);
    void Track_bp_progress(const std::string& bp_progress_type, int progress_num);
    void Track_out_of_step(int stageNum);
    // A completed interstitial or rewarded ad at a placement, with its revenue.
    void Track_ads_insert(const std::string& ads_type, double revenue);
    void Track_ads_reward(const std::string& ads_type, double revenue);
    static void Track_outof_heart(const std::string& type);
    // Every coin, diamond, heart and item change; reports nothing.
    // (resource type, change reason, "Add" or "Use", amount, amount after the change)
    void Track_resource_change(const std::string&, const std::string&, const std::string&, int, int) {}

    // User properties.
    static void SetUser_AB(int abGroup);
    static void SetUser_data_ver(int version);
    static void SetUser_total_get_coins(int total);
    static void SetUser_total_get_diamond(int total);
    static void SetUser_player_name(const std::string& name);
    static void SetUser_AD_Add_Steps(bool value);
    static void SetUser_ab_user_text(const std::vector<std::string>& tests);
    static void SetUser_ab_event_text(const std::vector<std::string>& tests);
    static void SetUser_curr_level(int level);
    static void SetUser_first_pay_time(const std::string& timeStr);
    static void SetUser_last_pay_time(const std::string& timeStr);
    static void SetUser_total_pay(float money);
    static void SetUser_User_source(const std::string& media);
    static void SetUser_User_source_campaign(const std::string& campaign);
    static void SetUser_power();
    static void SetUser_coins();
    static void SetUser_diamond();
    static void SetUser_device_id(const std::string& deviceId);
    static void SetUser_client_version(const std::string& version);
    static void SetUser_register_time();
    static void SetUser_first_login(const std::string& timeStr);
    static void SetUser_last_login(const std::string& timeStr);
    static void SetUser_series_login();
    static void SetUser_total_login();
    static void SetUser_WatchAdTimes();
    static void SetUser_register_version(const std::string& version);
    static void SetUser_add_step_times(int times);
    static void SetUser_player_id(const std::string& playerId);
    static void SetUser_player_uid(const std::string& playerUid);

    // Every report made through the facade in this run (whether or not it reached the service).
    static inline std::vector<Event> Events;
    static inline std::map<std::string, std::string> UserProperties;
    // The install data heard: "media_source", "campaign" (when present) and "campaign_id".
    static inline std::vector<std::map<std::string, std::string>> InstallData;
    static void Reset();

private:
    static Facts Current();
    static bool ShowLog() { return showLog != nullptr && showLog(); }

    bool m_started = false;
    int m_buyListener = 0;
};

}  // namespace tovanest
