/*
 * Reads and writes the player's chosen portrait and frame ids in the local store and turns ids
 * into sprite names. The getters supply the default id as the read's fallback, and the string
 * forms build on those getters. Setters store the id unchecked; for portraits the upper bound is
 * applied only when a name is made.
 */
#include "social/PortaritManager.h"

#include "framework/data/DB.h"
#include "platform/text/Random.h"

namespace tovanest {

namespace {

// A whole number from 1 to count, both ends included.
int Pick(int count) { return platform::Random::range(1, count + 1); }

}  // namespace

void PortaritManager::SetUserPortrait(int id) { DB::SetInt(kUserPortraitKey, id); }

int PortaritManager::GetUserPortrait() { return DB::GetInt(kUserPortraitKey, GetUserDefaultPortrait()); }

std::string PortaritManager::GetUserPortraitString() { return GetPortraitString(EPortaritType::Normal, GetUserPortrait()); }

std::string PortaritManager::GetPortraitString(EPortaritType type, int id) {
    if (type == EPortaritType::FB) {
        // Each call draws again for an id above 62, so two calls with 70 may name different
        // sprites, while 62 stays "portrait_62". The stored id is not changed by this.
        return "portrait_" + std::to_string(id > PortraitCount_FB ? Pick(PortraitCount_FB) : id);
    }
    return "portrait" + std::to_string(id > PortraitCount ? Pick(PortraitCount) : id);
}

int PortaritManager::GetRandomPortrait(EPortaritType type) {
    return Pick(type == EPortaritType::FB ? PortraitCount_FB : PortraitCount);
}

void PortaritManager::SetUserPortraitFrame(int id) { DB::SetInt(kUserPortraitFrameKey, id); }

int PortaritManager::GetUserPortraitFrame() { return DB::GetInt(kUserPortraitFrameKey, GetUserDefaultPortraitFrame()); }

std::string PortaritManager::GetUserPortraitFrameString() { return GetPortraitFrameString(GetUserPortraitFrame()); }

std::string PortaritManager::GetPortraitFrameString(int id) { return "portrait_frame" + std::to_string(id); }

int PortaritManager::GetRandomPortraitFrame() { return Pick(PortraitFrameCount); }

}  // namespace tovanest
