/*
 * Checks a tutorial record and describes the first problem it meets, with an empty string meaning
 * that none was found. Problem tests the trigger type and then hands the steps in order to
 * StepProblem, putting the step's index before the message it gets back. Nothing is corrected or
 * logged here; the caller has to act on the text.
 */
#include "ui/tutorial/FtueData.h"

#include "platform/bundles/Bundles.h"

namespace tovanest {

namespace {

// Compares the squared length, so a vector shorter than 0.00001 counts as zero: a length of
// 0.000005 squares to 2.5e-11 and passes.
bool IsZero(platform::Vector3 v) {
    const float squared = v.x * v.x + v.y * v.y + v.z * v.z;
    return squared < 1e-10f;
}

template <class E>
bool InRange(E value, int low, int high) {
    // An enum read from stored numbers can hold a value that has no enumerator, so the test is
    // made on the integer, both ends included.
    const int n = static_cast<int>(value);
    return n >= low && n <= high;
}

std::string StepProblem(const FtueData::FTUE::Item& item) {
    if (item.contents.empty()) return "it has no text page";
    const FtueData::FTUE::Action& action = item.action;
    if (!InRange(action.continueType, 0, 3)) return "continueType " + std::to_string(static_cast<int>(action.continueType)) + " is unknown";
    if (!InRange(action.lightMode, 0, 4)) return "lightMode " + std::to_string(static_cast<int>(action.lightMode)) + " is unknown";
    if (!InRange(action.fingerTo, 0, 4)) return "fingerTo " + std::to_string(static_cast<int>(action.fingerTo)) + " is unknown";
    if (!InRange(item.view.anchor, 0, 8)) return "anchor " + std::to_string(static_cast<int>(item.view.anchor)) + " is unknown";
    bool ordered = false;
    for (size_t t = 0; t < action.lightObjPaths.size(); ++t) {
        const FtueData::FTUE::Action::LightObj& target = action.lightObjPaths[t];
        const std::string which = "target " + std::to_string(t) + " ";
        // The upper bound 10 is Finger10, which leaves out Max.
        if (!InRange(target.fingerOrder, 0, 10)) return which + "has an unknown fingerOrder";
        if (!InRange(target.roomLayer, 0, 20)) return which + "has an unknown roomLayer";
        if (!InRange(target.gameX, -1, 8) || !InRange(target.gameY, -1, 10)) return which + "lies off the board";
        // One target with an order is enough, whichever it is, so the pointer is judged only after
        // the loop.
        ordered = ordered || target.fingerOrder != FingerOrder::None;
    }
    if (action.fingerTo != FingerType::None && !ordered) return "its pointer has no target in finger order";
    return {};
}

}  // namespace

bool FtueData::FTUE::ViewData::IsEmpty() const { return IsZero(pos) && IsZero(scale) && IsZero(rotation); }

std::string FtueData::FTUE::Problem() const {
    if (!InRange(condition.type, 0, 7)) return "trigger type " + std::to_string(static_cast<int>(condition.type)) + " is unknown";
    if (items.empty()) return "it has no step";
    for (size_t i = 0; i < items.size(); ++i) {
        std::string problem = StepProblem(items[i]);
        if (!problem.empty()) return "step " + std::to_string(i) + ": " + problem;
    }
    return {};
}

void FtueData::registerType() { platform::Bundles::registerDataType<FtueData>(TypeName); }

}  // namespace tovanest
