// Loading a level: the player's variant, the level file from the content bundle, its migration to
// the current counts and its checks; the content's level version; whole-level queries.

#include <algorithm>
#include <cctype>
#include <string>

#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/services/CloudFlag.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "framework/data/SettingParts.h"
#include "framework/data/SettingValues.h"
#include "board/GameRule.h"
#include "level/LevelFileCheck.h"
#include "board/stage/StageData.h"
#include "platform/bundles/TextAsset.h"
#include "platform/text/Numbers.h"
#include "player/GlobalVars.h"

namespace tovanest {

// Empty until InitDimensions reads a remote table, and while it is empty ChooseDimension starts
// from variant 1.
Dimensions StageData::dimensions;
// Set once a remote table has been read; from then on InitDimensions returns at once and the table
// in force is kept.
bool StageData::m_dimensionChange = false;
// The variant picked by the latest LoadStage call. It can differ from
// GlobalVars::CurStageDimension, which is set to 1 when the picked variant gave no usable level.
int StageData::DimensionCode = 1;

namespace {

constexpr const char* kStageBundle = "datas/stage";

bool Blank(std::string_view text) {
    // Empty text counts as blank, because all_of holds for an empty range. The cast is needed
    // since isspace is undefined for negative values, which non-ASCII bytes become where char is
    // signed.
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

// The text of a level asset, or nothing (the content manager logs a bundle that is not loaded).
std::optional<std::string> StageText(const std::string& name) {
    auto asset = GameBundleManager::GetAsset<platform::TextAsset>(kStageBundle, name);
    if (asset == nullptr) return std::nullopt;
    return asset->text();
}

// A level file read, brought to the current counts and checked; nothing when it is refused.
std::unique_ptr<StageData> ReadCheckedLevel(const std::string& text) {
    auto data = LevelFileCheck::ReadLevel(text);
    if (!data) return nullptr;
    // Migration must come before the check, so that CheckLevel judges the level with the current
    // counts and not with those it was saved with.
    data->CheckDataUpGrade();
    if (!LevelFileCheck::CheckLevel(*data)) return nullptr;
    return data;
}

// Later sources override earlier ones: the table, then a non-zero cloud flag or else the A/B
// group, then the debug setting. If the table gives 3, the cloud flag is 0 and ABUser is 1, the
// result is 2; with an ABUser other than 0 or 1 the 3 stands.
int ChooseDimension() {
    int choice = 1;
    if (!StageData::dimensions.dimensions.empty()) {
        // There is no break, so the last active entry wins: active entries for 2 and then 3 leave
        // 3. An earlier entry can still log its event although its variant is not the one used.
        for (const auto& item : StageData::dimensions.dimensions) {
            bool firstIn = false;
            if (!item.IsActive(firstIn)) continue;
            choice = item.dimension;
            if (firstIn && item.activeToAll == 0) {
                if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("Stage:Dimension:" + item.analyticsTag);
            }
        }
    }
    const int cloud = CloudFlag::Instance().GetIntFlag("CloudDimension");
    if (cloud != 0) {
        choice = cloud;
    } else if (App::ABUser == 0) {
        choice = 1;
    } else if (App::ABUser == 1) {
        choice = 2;
    }
    // Applied last so that a developer's choice beats the cloud flag and the A/B group; 0 means no
    // choice was made.
    if (App::developMode && App::DebugDimension != 0) choice = App::DebugDimension;
    return choice;
}

}  // namespace

void StageData::InitDimensions() {
    if (m_dimensionChange) return;
    const std::string text = CloudFlag::Instance().GetStringFlag("StageDimension");
    if (Blank(text)) return;
    auto table = Dimensions::FromRemote(text);
    if (!table) return;  // an unreadable table leaves the one in force
    dimensions = std::move(*table);
    // Reached only after a successful read, so blank or unreadable text is tried again on the next
    // load.
    m_dimensionChange = true;
    GameDebug::Log(Tag, "InitDimensions：" + text);
}

std::unique_ptr<StageData> StageData::LoadStage(int stage, int /*editDimension*/) {
    // Has to run before ChooseDimension, which walks the table that this call may replace.
    InitDimensions();
    if (stage < 1) {
        stage = 1;
        GameDebug::LogError(Tag, "关卡数小于1");
    }
    if (SettingParts::Get<SettingValues>() != nullptr) {
        // A total below 1 is taken as no limit; otherwise a stage past the end is replaced by the
        // last one, so stage 130 of 120 loads 120.
        const int total = GlobalVars::CurrentStageToRoomConfig.MaxStageCount;
        if (total >= 1 && stage > total) stage = total;
    }
    DimensionCode = ChooseDimension();
    GameDebug::Log(Tag, "DimensionCode：" + std::to_string(DimensionCode));

    // Asset names join stage and variant: stage 12 in variant 2 is "Stage12_2", and its fallback
    // is "Stage12_1".
    const std::string stageName = "Stage" + std::to_string(stage) + "_";
    std::unique_ptr<StageData> data;
    bool found = false;
    if (auto text = StageText(stageName + std::to_string(DimensionCode))) {
        data = ReadCheckedLevel(*text);
        // A file that is present but refused counts as not found, so it leads to the same fallback
        // as a missing one.
        found = data != nullptr;
    }
    if (found) {
        GlobalVars::CurStageDimension = DimensionCode;
    } else if (DimensionCode == 1) {
        // Variant 1 is itself the fallback, so there is nothing further to try.
        GameDebug::LogError("StageData", "the stage " + std::to_string(stage) + "file is null");
        return nullptr;
    } else {
        // Only the variant in play drops to 1; DimensionCode keeps the one that was picked.
        GlobalVars::CurStageDimension = 1;
        GameDebug::Log(Tag, "not found Dimension" + std::to_string(DimensionCode) + "stage " + std::to_string(stage) +
                                "file,use default stage");
        if (auto text = StageText(stageName + "1")) data = ReadCheckedLevel(*text);
    }
    if (!data) {
        GameDebug::LogError(Tag, "Not found StageData:" + std::to_string(stage));
        return nullptr;
    }
    // The number after clamping, which may not be the one the caller asked for.
    data->StageNum = stage;
    return data;
}

// Every failure returns before the store, so the version saved earlier stays in force.
void StageData::LoadStageVersion() {
    const auto text = StageText("StageVersion");
    if (!text || Blank(*text)) {
        GameDebug::LogError("StageVersion", "Can not read StageVersion");
        return;
    }
    // A copy is trimmed because the asset may end in a line break; the untouched text is kept for
    // the error message.
    std::string trimmed = *text;
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back()))) trimmed.pop_back();
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front()))) trimmed.erase(trimmed.begin());
    int32_t version = 0;
    if (!platform::tryParseInt32(trimmed, version)) {
        GameDebug::LogError("StageVersion", "content: " + *text);
        return;
    }
    // Stored first, because the analytics call below reads the value back through DataVersion.
    SetDataVersion(version);
    VedidEdadedovAnalytics::SetUser_data_ver(DataVersion());
}

int StageData::DataVersion() { return DB::GetInt("GameDataVersion"); }

void StageData::SetDataVersion(int value) { DB::SetInt("GameDataVersion", value); }

// Brings the lists of a level saved with other counts to the current sizes. New entries are zero
// or a default GridData, and a larger old count is cut down. When all three counts already match,
// nothing is touched.
void StageData::CheckDataUpGrade() {
    bool elementChange = false;
    if (MaxGameElementCount != ElementCount) {
        MaxGameElementCount = ElementCount;
        ElementLayerIndex.resize(ElementCount, 0);
        ElementFlyBombScore.resize(ElementCount, 0);
        elementChange = true;
    }
    if (MaxGridFlagCount == GridFlagCount && MaxLayerCount == LayerCount && !elementChange) return;
    for (int x = 0; x < GridColumns && x < Datas.target.Rows(); ++x) {
        for (int y = 0; y < GridRows && y < Datas.target.Cols(); ++y) {
            if (MaxLayerCount != LayerCount) {
                auto& grids = Cell(x, y).Grids;
                // An empty list stays empty, so cells without layers do not gain blank ones.
                if (!grids.empty()) grids.resize(LayerCount, GridData{});
            }
            // Settings lie row after row: with 9 columns, x 2 and y 3 give index 29. The bound
            // check covers a settings list shorter than the grid.
            const std::size_t index = static_cast<std::size_t>(x + GridColumns * y);
            if (MaxGridFlagCount != GridFlagCount && index < GridSettings.size()) {
                auto& flags = GridSettings[index].target;
                if (!flags.empty()) flags.resize(GridFlagCount, 0);
            }
        }
    }
    // Updated only after the loop, since the tests inside it compare the old counts with the
    // current ones.
    MaxGridFlagCount = GridFlagCount;
    MaxLayerCount = LayerCount;
}

// Lists each layer once, in the order first met: kinds with their own containers come first, then
// what the cells hold. The result is not sorted by layer number.
std::vector<int> StageData::GetUseLayers() const {
    std::vector<int> layers;
    auto add = [&layers](GameElements element) {
        const int layer = GameRule::GetElementLayer(element);
        if (std::find(layers.begin(), layers.end(), layer) == layers.end()) layers.push_back(layer);
    };
    // The kinds with a level container of their own, by element number.
    const std::pair<GameElements, bool> kinds[] = {
        {GameElements::JuiceBox, !JuiceBoxs.juiceBoxs.empty()},
        {GameElements::ColorMachine, !ColorMachines.colorMachines.empty()},
        {GameElements::IceBox, !IceBoxes.IceBoxs.empty()},
        {GameElements::Foam, !Machines.machines.empty()},
        {GameElements::HardMachine, !HardMachines.hardMachines.empty()},
        {GameElements::Machine, !Machines.machines.empty()},
        {GameElements::FourFlower, !FourFlowers.fourFlowers.empty()},
        {GameElements::GlassBox, !GlassBoxes.empty()},
        {GameElements::BandTape, !BandTapes.bandTypes.empty()},
        {GameElements::ExplodeBox, !ExplodeBoxs.explodeBoxs.empty()},
        {GameElements::CupsGroup, !CupsGroups.cupsGroups.empty()},
        {GameElements::HardPipe, !HardPipes.hardPipes.empty()},
        {GameElements::BowlingBox, !BowlingBoxs.Bowlings.empty()},
        {GameElements::SoftSweets, !SoftSweetsBoxData.softSweets.empty()},
        {GameElements::MoleBox, !moleBox.moleBox.empty()},
    };
    for (const auto& [element, used] : kinds) {
        if (used) add(element);
    }
    for (int x = 0; x < Datas.target.Rows(); ++x) {
        for (int y = 0; y < Datas.target.Cols(); ++y) {
            for (const auto& slot : Cell(x, y).Grids) {
                // Empty slots are skipped, so they do not add a layer of their own.
                if (slot.element != GameElements::None) add(slot.element);
            }
        }
    }
    return layers;
}

int StageData::GetValidGridCount() const {
    int count = 0;
    for (const auto& flags : GridSettings) {
        // A cell counts once however many of its flags are positive; one with no flags, or only
        // zeros, does not count.
        if (std::any_of(flags.target.begin(), flags.target.end(), [](int v) { return v > 0; })) ++count;
    }
    return count;
}

}  // namespace tovanest
