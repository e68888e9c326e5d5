/*
 * Decides whether a player belongs to a variant group and remembers a join in DB. Joining is
 * possible only while the available stage equals startStage; later calls just read the stored
 * latch. App values are lowered before the comparison but table texts are not, so those match only
 * in lower case.
 */
#include "board/stage/DimensionItem.h"

#include <cctype>

#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"

namespace tovanest::stage {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Blank(std::string_view text) {
    for (char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

bool DimensionItem::IsActive(bool& firstIn) const {
    firstIn = false;
    const int available = DB::GetInt("AvailabeStage", 1);
    // endStage itself still counts: with endStage 20 the group holds at stage 20 and ends at 21,
    // whatever the latch says.
    if (endStage < available) return false;
    const std::string key = LatchKey();
    if (!DB::HasKey(key) && startStage == available) {
        bool join = false;
        // A non-blank campaign decides alone: a mismatch does not fall through to mediaSource or
        // install.
        if (!Blank(campaign)) {
            join = Lower(App::Campaign) == campaign;
        } else if (!Blank(mediaSource)) {
            join = Lower(App::MediaSource) == mediaSource;
        } else {
            join = install <= 0 || (install == 1 && App::isVersionNewUser) ||
                   (install == 2 && App::installState == App::InstallState::Upgrade);
        }
        if (join) {
            firstIn = true;
            DB::SetInt(key, 1);
        }
    }
    const int value = DB::GetInt(key, 0);
    GameDebug::Log("Dimensions", analyticsTag + " Active:" + std::to_string(value));
    return value == 1;
}

}  // namespace tovanest::stage
