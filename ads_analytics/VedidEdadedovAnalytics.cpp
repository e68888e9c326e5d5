#include "ads_analytics/VedidEdadedovAnalytics.h"

#include "ads_analytics/AttributionService.h"
#include "ads_analytics/VedidEdadedovAnalyticsCalls.h"
#include "platform/time/Time.h"

namespace tovanest {

VedidEdadedovAnalytics::VedidEdadedovAnalytics() = default;

VedidEdadedovAnalytics::~VedidEdadedovAnalytics() { VedidEdadedovAnalyticsCalls::Forget(this); }

void VedidEdadedovAnalytics::AddOnLoadAFInstallDataListener() {
    AttributionService::AddInstallDataListener(
        [](const AttributionService::InstallData& data) { InstallData.push_back(data); });
}

void VedidEdadedovAnalytics::SetUser_AB(int abGroup) { UserProperties["AB"] = std::to_string(abGroup); }

void VedidEdadedovAnalytics::SetUser_data_ver(int version) { UserProperties["data_ver"] = std::to_string(version); }

void VedidEdadedovAnalytics::SetUser_total_get_coins(int total) { UserProperties["total_get_coins"] = std::to_string(total); }

void VedidEdadedovAnalytics::SetUser_total_get_diamond(int total) {
    UserProperties["total_get_diamond"] = std::to_string(total);
}

void VedidEdadedovAnalytics::SetUser_player_name(const std::string& name) { UserProperties["player_name"] = name; }

void VedidEdadedovAnalytics::SetUser_AD_Add_Steps(bool value) { UserProperties["AD_Add_Steps"] = value ? "True" : "False"; }

namespace {
// A list property as the stand-in keeps it: its entries joined by ",".
std::string Joined(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries) text += (text.empty() ? "" : ",") + entry;
    return text;
}
}  // namespace

void VedidEdadedovAnalytics::SetUser_ab_user_text(const std::vector<std::string>& tests) {
    UserProperties["ab_user_text"] = Joined(tests);
}

void VedidEdadedovAnalytics::SetUser_ab_event_text(const std::vector<std::string>& tests) {
    UserProperties["ab_event_text"] = Joined(tests);
}

void VedidEdadedovAnalytics::Track_logout() {
    const int seconds = static_cast<int>(platform::Time::realTimeSinceStart());
    Events.push_back(Event{"logout", {{"#duration", std::to_string(seconds)}}});
}

void VedidEdadedovAnalytics::Track_champion_progress(int num, const std::string& type, const std::string& item) {
    Events.push_back(
        Event{"champion_progress", {{"progress_num", std::to_string(num)}, {"progress_type", type}, {"use_item", item}}});
}

void VedidEdadedovAnalytics::Track_stage_start(int stage, int tryTimes) {
    Events.push_back(Event{"stage_start", {{"stage", std::to_string(stage)}, {"try_times", std::to_string(tryTimes)}}});
}

void VedidEdadedovAnalytics::Track_stage_failed(int stage, int tryTimes) {
    Events.push_back(Event{"stage_failed", {{"stage", std::to_string(stage)}, {"try_times", std::to_string(tryTimes)}}});
}

void VedidEdadedovAnalytics::Track_stage_win(int stage, int tryTimes, bool ifAddStep, int preRewardLevel, int leftSteps) {
    Events.push_back(Event{"stage_win",
                           {{"stage", std::to_string(stage)},
                            {"try_times", std::to_string(tryTimes)},
                            {"if_addStep", ifAddStep ? "True" : "False"},
                            {"pre_reward_level", std::to_string(preRewardLevel)},
                            {"left_steps", std::to_string(leftSteps)}}});
}

void VedidEdadedovAnalytics::Track_stage_end(int stageNum, int stepNum, int preRewardLevel, const std::string& endType,
                                             int tryCount, bool ifUseItem, int timeSec, int leftSteps, int useSteps,
                                             int addSteps) {
    Events.push_back(Event{"stage_end",
                           {{"stage_num", std::to_string(stageNum)},
                            {"step_num", std::to_string(stepNum)},
                            {"pre_reward_level", std::to_string(preRewardLevel)},
                            {"end_type", endType},
                            {"try_count", std::to_string(tryCount)},
                            {"if_use_item", ifUseItem ? "True" : "False"},
                            {"time_sec", std::to_string(timeSec)},
                            {"left_steps", std::to_string(leftSteps)},
                            {"use_steps", std::to_string(useSteps)},
                            {"add_steps", std::to_string(addSteps)}}});
}

void VedidEdadedovAnalytics::Track_out_of_step(int stageNum) {
    Events.push_back(Event{"out_of_step", {{"stage_num", std::to_string(stageNum)}}});
}

void VedidEdadedovAnalytics::SetUser_curr_level(int level) { UserProperties["curr_level"] = std::to_string(level); }

void VedidEdadedovAnalytics::Reset() {
    Events.clear();
    UserProperties.clear();
    InstallData.clear();
}
void VedidEdadedovAnalytics::OnLogin() { ++VedidEdadedovAnalyticsCalls::Of(this).LoginCount; }

void VedidEdadedovAnalytics::Track_ads_insert(const std::string& ads_type, double revenue) {
    Events.push_back(Event{"ads_insert", {{"ads_type", ads_type}, {"revenue", std::to_string(revenue)}}});
}

void VedidEdadedovAnalytics::Track_ads_reward(const std::string& ads_type, double revenue) {
    Events.push_back(Event{"ads_reward", {{"ads_type", ads_type}, {"revenue", std::to_string(revenue)}}});
}

}  // namespace tovanest
