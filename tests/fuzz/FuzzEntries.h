#pragma once

// The entry points the fuzz targets and the corpus test share: each takes any bytes and must
// return without crashing, hanging or reading out of range.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "board/stage/Dimensions.h"
#include "level/LevelFileCheck.h"
#include "board/stage/StageData.h"
#include "platform/bundles/BundleFile.h"
#include "platform/json/Document.h"

namespace tovanest::fuzz {

// A level file as the loader takes it: read, migrated, checked, and the whole-level queries.
inline void Level(std::string_view bytes) {
    auto data = LevelFileCheck::ReadLevel(bytes);
    if (!data) return;
    data->CheckDataUpGrade();
    if (!LevelFileCheck::CheckLevel(*data)) return;
    (void)data->GetUseLayers();
    (void)data->GetValidGridCount();
}

// A content bundle file.
inline void Bundle(std::string_view bytes) {
    std::string error;
    (void)platform::BundleFile::parse(std::string(bytes), &error);
}

// JSON text, and the remote variant table read from it.
inline void Json(std::string_view bytes) {
    std::string error;
    (void)platform::json::parse(bytes, &error);
    (void)Dimensions::FromRemote(bytes);
}

inline std::string_view Bytes(const uint8_t* data, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace tovanest::fuzz
