/*
 * Attaches channel records to an animation step by name, then judges playability and timing from
 * them. FillData comes first, since the time queries skip used channels without a record and
 * return 0 until one is attached.
 */
#include "ui/animation/AnimationData.h"

#include <algorithm>

#include "ui/animation/AgileDB.h"

namespace tovanest {

void AnimationData::FillData() {
    const AgileDB* db = AgileDB::Instance();
    if (!db) return;
    // A failed lookup keeps the current pointer, so calling again does not detach earlier records.
    if (auto* r = db->FindPos(name)) posData = r;
    if (auto* r = db->FindAlpha(name)) alphaData = r;
    if (auto* r = db->FindScale(name)) scaleData = r;
    if (auto* r = db->FindRotation(name)) rotateData = r;
    if (auto* r = db->FindColor(name)) colorData = r;
}

bool AnimationData::Valid() const {
    if (!usePos && !useScale && !useAlpha && !useRotation && !useColor) return false;
    // A step without a position record is playable even when all its other records are empty.
    if (!posData) return true;
    const TweenerData* ordered[] = {posData, scaleData, alphaData, rotateData, colorData};
    for (const TweenerData* r : ordered)
        if (r && !r->IsEmpty()) return true;
    return false;
}

float AnimationData::GetMaxPlayTime() const {
    float best = 0.0f;
    forEachUsedChannel([&](const TweenerData& r) { best = std::max(best, r.duration); });
    return best;
}

// The longest delay and longest duration may come from different channels, so their sum can exceed
// GetMaxTime.
float AnimationData::GetMaxDelyTime() const {
    float best = 0.0f;
    forEachUsedChannel([&](const TweenerData& r) { best = std::max(best, r.dely); });
    return best;
}

float AnimationData::GetMaxTime(bool skiploop) const {
    float best = 0.0f;
    forEachUsedChannel([&](const TweenerData& r) {
        // A Loop channel with delay 0.2 and duration 1 counts as 0.2, or 1.2 when skiploop is
        // false.
        const float t = (skiploop && r.type == TweenerData::Style::Loop) ? r.dely : r.dely + r.duration;
        best = std::max(best, t);
    });
    return best;
}

}  // namespace tovanest
