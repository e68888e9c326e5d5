/*
 * Builds level records, answers bounds-checked questions about their cells and flags, and converts
 * them to and from JSON.
 */
#include "board/stage/StageData.h"

#include "platform/json/Converter.h"
#include "platform/json/Json.h"
#include "player/GlobalVars.h"

namespace tovanest {

StageData::StageData() : StageData(GlobalVars::CurStageNum) {}

StageData::StageData(int level) : StageNum(level) {}

bool StageData::HasCell(int x, int y) const {
    // The grid's rows run along x and its columns along y.
    if (x < 0 || y < 0 || x >= Datas.target.Rows() || y >= Datas.target.Cols()) return false;
    return !Datas.target(x, y).Grids.empty();
}

// An index or flag beyond the stored entries counts as not set.
bool StageData::HasGridFlag(int index, int flag) const {
    if (index < 0 || flag < 0 || static_cast<std::size_t>(index) >= GridSettings.size()) return false;
    const auto& flags = GridSettings[static_cast<std::size_t>(index)].target;
    return static_cast<std::size_t>(flag) < flags.size() && flags[static_cast<std::size_t>(flag)] > 0;
}

std::string StageData::ToJson() const { return platform::json::toJson(*this); }

std::unique_ptr<StageData> StageData::FromJson(std::string_view text, std::string* error) {
    // Starts from a default record, so a text without StageNum keeps the current stage's number.
    auto data = std::make_unique<StageData>();
    if (!platform::json::fromJsonOverwrite(text, *data, error)) return nullptr;
    return data;
}

}  // namespace tovanest

PJ_RECORD_CONVERTER_BODY(tovanest::StageData)
