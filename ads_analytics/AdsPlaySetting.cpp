/*
 * Decides whether a placement may show an ad and keeps the counters behind that decision.
 * RuntimeLoad fills the facade's table and the shared static counters, and needs the facade to
 * exist, or the table it read is dropped. GetUnit then picks a placement's rules, Validate weighs
 * them against the counters, the countdowns and the last ad, and Record or SpaceReduce updates the
 * counters after a play or a spacing refusal. Changes to the counters are written to the store as
 * one JSON text, except for the per-stage reset.
 */
#include "ads_analytics/AdsPlaySetting.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/services/CloudFlag.h"
#include "framework/services/GameDebug.h"
#include "framework/services/IBundleSource.h"
#include "framework/util/CountDownManager.h"
#include "platform/bundles/TextAsset.h"
#include "platform/device/SystemInfo.h"
#include "platform/json/Json.h"
#include "platform/time/Time.h"

namespace tovanest::QLPlugin {

using QuilloraADS::AdType;

namespace {

// True for empty text as well. The lambda takes unsigned char because isspace is undefined for
// negative values, which the bytes of non-ASCII text can be.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The pointer leads into the shared list, to which GetAdPlayData may append, so use it before any
// such call.
AdPlayData* FindPlayData(std::string_view logicPoint) {
    for (AdPlayData& data : AdsPlaySetting::playDatas.values) {
        if (data.logicPoint == logicPoint) return &data;
    }
    return nullptr;
}

void Refused(const AdLogicUnit& unit, const std::string& why) { GameDebug::Log(AdsPlaySetting::Tag, unit.logicPoint + why); }

int AvailableStage() { return AdsPlaySetting::availableStage ? AdsPlaySetting::availableStage() : 1; }

}  // namespace

// Runs the rules in a fixed order and returns the first refusal; a limit below 1 is switched off.
// The order matters to ShowAds, which uses up spacing only on SpaceErr: a request stopped by a
// count, a cool-down or the stage leaves the spacing alone. Though const, it creates the
// placement's counters through GetAdPlayData, and Record and SpaceReduce do nothing for a
// placement without them.
ShowResult AdLogicUnit::Validate() const {
    const AdPlayData& data = AdsPlaySetting::GetAdPlayData(logicPoint);
    const int coolDown = WatchCoolDown();
    // With perDayCount 3, stored counts of 0, 1 and 2 pass and 3 is refused. The two limits below
    // work the same way.
    if (perDayCount >= 1 && data.perDayPlayCount >= perDayCount) {
        Refused(*this, " 每日只能播放:" + std::to_string(perDayCount));
        return ShowResult::CountErr;
    }
    if (perOpenCount >= 1 && data.perOpenPlayCount >= perOpenCount) {
        Refused(*this, " 每次打开只能播放:" + std::to_string(perOpenCount));
        return ShowResult::CountErr;
    }
    if (perStageCount >= 1 && data.perStagePlayCount >= perStageCount) {
        Refused(*this, " 每关只能播放:" + std::to_string(perStageCount));
        return ShowResult::CountErr;
    }
    if (lt >= 1 && App::LT < lt) {
        Refused(*this, " 活跃的第:" + std::to_string(lt) + "天才能播放广告!");
        return ShowResult::CountErr;
    }
    if (coolDown >= 1) {
        const CountDownManager* countDowns = CountDownManager::Instance;
        if (countDowns != nullptr && countDowns->HasCountDown(logicPoint)) {
            Refused(*this, " 播放CD剩余:" + countDowns->GetCountDownValue(logicPoint).toString());
            return ShowResult::CDErr;
        }
    }
    const int stage = AvailableStage();
    // The start is included and the end is not: with stageStart 5 and stageEnd 10, stages 5 to 9
    // pass and stage 10 is refused.
    if ((stageStart >= 1 && stage < stageStart) || (stageEnd >= 1 && stage >= stageEnd)) {
        Refused(*this, " 通过第" + std::to_string(stageStart) + "关才生效");
        return ShowResult::LevelErr;
    }
    if (showSpace >= 1 && data.space >= 1) {
        Refused(*this, " 再调用" + std::to_string(data.space) + "次才生效");
        return ShowResult::SpaceErr;
    }
    ShowResult result = ShowResult::Success;
    // The common cool-down holds interstitials back after the start of the run and after a
    // rewarded ad. With 300 seconds and a last time of 100, a request at 250 is refused with 150
    // seconds left. After an interstitial neither branch applies, and only the placement's own
    // rules space the next one.
    if (type == AdType::Insert) {
        const int common = CloudFlag::Instance().GetIntFlag(AdsPlaySetting::kCommonCoolDownFlag,
                                                            AdsPlaySetting::kCommonCoolDownSeconds);
        const float elapsed = platform::Time::time() - AdsPlaySetting::m_lastAdTime;
        const std::string why = " 因广告公共CD " + std::to_string(static_cast<int>(static_cast<float>(common) - elapsed)) + "秒后才生效";
        if (AdsPlaySetting::m_lastAype == AdType::Native && elapsed <= static_cast<float>(common)) {
            // Right after the start: marked, and the readiness below still asked.
            Refused(*this, why);
            // Returning here would hide a missing ad: if none is loaded, the caller gets
            // AdsNotFill instead of CDErr.
            result = ShowResult::CDErr;
        } else if (AdsPlaySetting::m_lastAype == AdType::Video && elapsed < static_cast<float>(common)) {
            Refused(*this, why);
            return ShowResult::CDErr;
        }
    }
    const AdsAdapter* ads = QuilloraPlugin::Ads();
    const std::string id = GetAdUnitId();
    const bool ready = ads != nullptr && (type == AdType::Insert ? ads->IsInsertLoaded(id) : ads->IsVedioLoaded(id));
    return ready ? result : ShowResult::AdsNotFill;
}

// On a small-memory device the fixed wait replaces an interstitial's watchCD, whether that was
// shorter or longer. Validate and the adapter's countdown both ask here, so they agree on the
// length.
int AdLogicUnit::WatchCoolDown() const {
    if (type == AdType::Insert && platform::SystemInfo::systemMemorySize() <= AdsPlaySetting::kSmallMemory) {
        return AdsPlaySetting::kSmallMemoryCoolDown;
    }
    return watchCD;
}

// All placements of a kind share one ad unit; they differ only in their rules.
std::string AdLogicUnit::GetAdUnitId() const {
    switch (type) {
        case AdType::Insert: return AdsPlaySetting::adInsertId;
        case AdType::Video: return AdsPlaySetting::adVideoId;
        default:
            GameDebug::LogError(AdsPlaySetting::Tag, "Error Ads type :" + std::string(QuilloraADS::ToString(type)));
            return {};
    }
}

void AdsPlaySetting::RuntimeLoad() {
    // Starts empty, so a missing or unreadable asset replaces the facade's table with no units. A
    // placement can then get rules only from its remote flag.
    AdsPlaySetting table;
    if (platform::Ref<platform::TextAsset> asset = IBundleSource::Current().GetTextAsset("AdsPlaySetting")) {
        std::string error;
        if (std::optional<AdsPlaySetting> read = platform::json::fromJson<AdsPlaySetting>(asset->text(), &error)) {
            table = std::move(*read);
        } else {
            GameDebug::LogError(Tag, "the placement table \"AdsPlaySetting\" cannot be read: " + error);
        }
    } else {
        GameDebug::LogError(Tag, "the placement table \"AdsPlaySetting\" is missing: no placement shows an ad");
    }
    if (AdsAdapter* ads = QuilloraPlugin::Ads()) ads->Setting = std::move(table);
    playDatas.values.clear();
    if (DB::HasKey(kPlayDataKey)) {
        std::string error;
        if (auto stored = platform::json::fromJson<JsonTemplate<AdPlayData>>(DB::GetString(kPlayDataKey), &error)) {
            playDatas = std::move(*stored);
        } else {
            GameDebug::LogError(Tag, "the stored ad counters \"LocalAdsPlayDatas\" cannot be read, they start anew: " + error);
        }
    }
    // Has to follow the loading, because the stored counters still hold the previous run's
    // per-open counts and spacing.
    RefreshPerOpen();
    // With m_lastAype still Native, this time makes interstitials wait out the common cool-down
    // after launch.
    m_lastAdTime = platform::Time::time();
}

// A readable remote flag replaces the table's unit as a whole; fields are not merged. Among
// duplicates in the table the first one wins. The flag's JSON must carry the placement's own
// logicPoint, since Validate and the countdown look things up by that field and not by the flag's
// name.
const AdLogicUnit* AdsPlaySetting::GetUnit(std::string_view logicPoint) const {
    const AdLogicUnit* unit = nullptr;
    for (const AdLogicUnit& candidate : logicUnits) {
        if (candidate.logicPoint == logicPoint) {
            unit = &candidate;
            break;
        }
    }
    const std::string flag = CloudFlag::Instance().GetStringFlag(logicPoint);
    if (flag.empty() || IsBlank(flag)) return unit;
    // Looked up only after the blank test, so emptying a flag brings the table's unit back, while
    // changing its text has no effect until the cache is cleared.
    if (auto cached = m_cacheUnits.find(logicPoint); cached != m_cacheUnits.end()) return &cached->second;
    std::string error;
    std::optional<AdLogicUnit> remote = platform::json::fromJson<AdLogicUnit>(flag, &error);
    if (!remote) {
        GameDebug::LogError(Tag, "the remote rules of " + std::string(logicPoint) + " cannot be read: " + error);
        // The failure is not cached, so the flag is parsed and logged again at the next request.
        return unit;
    }
    return &m_cacheUnits.emplace(std::string(logicPoint), std::move(*remote)).first->second;
}

AdPlayData& AdsPlaySetting::GetAdPlayData(std::string_view logicPoint) {
    if (AdPlayData* data = FindPlayData(logicPoint)) return *data;
    AdPlayData& made = playDatas.values.emplace_back();
    made.logicPoint = std::string(logicPoint);
    return made;
}

void AdsPlaySetting::Record(std::string_view logicPoint) {
    if (logicPoint.empty() || IsBlank(logicPoint)) return;
    const AdLogicUnit* unit = GetUnit(logicPoint);
    AdPlayData* data = FindPlayData(logicPoint);
    if (unit == nullptr || data == nullptr) return;
    m_lastAype = unit->type;
    m_lastAdTime = platform::Time::time();
    GameDebug::Log(Tag, "record time = " + std::to_string(m_lastAdTime));
    // A count rises only while its limit is set, so a limit that appears during a run starts from
    // the plays made after it.
    if (unit->perDayCount > 0) ++data->perDayPlayCount;
    if (unit->perOpenCount > 0) ++data->perOpenPlayCount;
    if (unit->perStageCount > 0) ++data->perStagePlayCount;
    if (unit->showSpace > 0) data->space = unit->showSpace;
    SavePlayData();
}

void AdsPlaySetting::SpaceReduce(std::string_view logicPoint) {
    if (logicPoint.empty() || IsBlank(logicPoint)) return;
    AdPlayData* data = FindPlayData(logicPoint);
    if (data == nullptr) return;
    if (data->space > 0) --data->space;
    SavePlayData();
}

void AdsPlaySetting::RefreshPerOpen() {
    bool changed = false;
    for (AdPlayData& data : playDatas.values) {
        // Must read the old values before they are zeroed; it spares the store a write when
        // nothing changes.
        changed = changed || data.perOpenPlayCount > 0 || data.space > 0;
        data.perOpenPlayCount = 0;
        data.space = 0;
    }
    if (changed) SavePlayData();
}

// Nothing here looks at the date: the caller decides when a new day begins.
void AdsPlaySetting::RefreshPerDay() {
    bool changed = false;
    for (AdPlayData& data : playDatas.values) {
        changed = changed || data.perDayPlayCount > 0;
        data.perDayPlayCount = 0;
    }
    if (changed) SavePlayData();
}

void AdsPlaySetting::RefreshPerStage() {
    for (AdPlayData& data : playDatas.values) data.perStagePlayCount = 0;
}

void AdsPlaySetting::SavePlayData() { DB::SetString(kPlayDataKey, platform::json::toJson(playDatas)); }

// Validate only reads the spacing, so asking here uses none of it up, unlike a refused ShowAds.
// With `track`, each successful call is reported, so a caller that polls should pass false.
bool AdsPlaySetting::IsActive(std::string_view logicPoint, bool track) const {
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    if (switches == nullptr || !switches->Ads.IsActive()) return false;
    const AdLogicUnit* unit = GetUnit(logicPoint);
    if (unit == nullptr) return false;
    const bool available = unit->Validate() == ShowResult::Success;
    if (available && track) {
        const std::string name(logicPoint);
        if (unit->type == AdType::Video) {
            if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("ADS_V_Show:" + name);
            if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) firebase->LogEvent("ADS_V_Show_" + name);
        } else if (unit->type == AdType::Insert) {
            if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("ADS_I_Show:" + name);
            if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) firebase->LogEvent("ADS_I_Show_" + name);
        }
    }
    return available;
}

// Moves the time only; the kind of the last ad still decides whether Validate applies the common
// cool-down.
void AdsPlaySetting::ExtendInsertAdPlayTime() { m_lastAdTime = platform::Time::time(); }

// Leaves out the ads switch that IsActive checks first, so it can answer Success while ads are
// switched off.
ShowResult AdsPlaySetting::GetState(std::string_view logicPoint) const {
    const AdLogicUnit* unit = GetUnit(logicPoint);
    return unit != nullptr ? unit->Validate() : ShowResult::LogicPointNotFound;
}

// Clears memory only. The stored counters remain, and the next RuntimeLoad reads them back.
void AdsPlaySetting::Reset() {
    playDatas.values.clear();
    m_cacheUnits.clear();
    m_lastAype = AdType::Native;
    m_lastAdTime = 0;
}

}  // namespace tovanest::QLPlugin
