#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/util/Singleton.h"

namespace tovanest {

// The facade of the third analytics service: its events and user properties.
// Not there yet: the service's own kit; events, user properties and the attribution data it
// listened to are only kept here.
class VedidEdadedovAnalytics : public Singleton<VedidEdadedovAnalytics> {
public:
    struct Event {
        std::string name;
        std::vector<std::pair<std::string, std::string>> properties;
    };

    // Starts the service. Throws "重复的单例!" when one exists.
    VedidEdadedovAnalytics();
    ~VedidEdadedovAnalytics();
    VedidEdadedovAnalytics(const VedidEdadedovAnalytics&) = delete;
    VedidEdadedovAnalytics& operator=(const VedidEdadedovAnalytics&) = delete;

    static inline VedidEdadedovAnalytics*& Instance = s_instance;

    // Listens to the attribution service's install data.
    static void AddOnLoadAFInstallDataListener();
    // The user property "AB".
    static void SetUser_AB(int abGroup);
    // The user property "data_ver": the level content's data version.
    static void SetUser_data_ver(int version);
    // The user properties "total_get_coins", "total_get_diamond", "player_name" and
    // "AD_Add_Steps" ("True" / "False").
    static void SetUser_total_get_coins(int total);
    static void SetUser_total_get_diamond(int total);
    static void SetUser_player_name(const std::string& name);
    static void SetUser_AD_Add_Steps(bool value);
    // The A/B registry's lists (name + "_" + group), as list user properties.
    static void SetUser_ab_user_text(const std::vector<std::string>& tests);
    static void SetUser_ab_event_text(const std::vector<std::string>& tests);

    // The player entered the start screen. Not there yet: the login report; it is only counted.
    void OnLogin();

    // "logout" with "#duration", the seconds since the start.
    void Track_logout();
    // "champion_progress" with "progress_num", "progress_type" and "use_item".
    void Track_champion_progress(int num, const std::string& type, const std::string& item);
    // The level events: "stage_start" and "stage_failed" with "stage" and "try_times"; "stage_win"
    // with "stage", "try_times", "if_addStep", "pre_reward_level" and "left_steps"; "stage_end"
    // with "stage_num", "step_num", "pre_reward_level", "end_type", "try_count", "if_use_item",
    // "time_sec", "left_steps", "use_steps" and "add_steps"; "out_of_step" with "stage_num".
    void Track_stage_start(int stage, int tryTimes);
    void Track_stage_failed(int stage, int tryTimes);
    void Track_stage_win(int stage, int tryTimes, bool ifAddStep, int preRewardLevel, int leftSteps);
    void Track_stage_end(int stageNum, int stepNum, int preRewardLevel, const std::string& endType, int tryCount,
                         bool ifUseItem, int timeSec, int leftSteps, int useSteps, int addSteps);
    void Track_out_of_step(int stageNum);
    // A completed interstitial or rewarded ad at a placement, with its revenue.
    void Track_ads_insert(const std::string& ads_type, double revenue);
    void Track_ads_reward(const std::string& ads_type, double revenue);
    // The user property "curr_level".
    static void SetUser_curr_level(int level);

    static inline std::vector<Event> Events;
    static inline std::map<std::string, std::string> UserProperties;
    static inline std::vector<std::map<std::string, std::string>> InstallData;
    static void Reset();
};

}  // namespace tovanest
