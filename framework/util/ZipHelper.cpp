/*
 * Packs text for storage as gzip then Base64, and unpacks it in the reverse order. Either decoding
 * step can fail; the failure is logged with the platform's reason and an empty string comes back,
 * so callers cannot tell damaged input from empty text by the result alone.
 */
#include "framework/util/ZipHelper.h"

#include <optional>

#include "framework/services/GameDebug.h"
#include "platform/text/Base64.h"
#include "platform/text/Gzip.h"

namespace tovanest {

namespace {
constexpr const char* kTag = "ZipHelper";
}

std::string ZipHelper::GZipCompressString(std::string_view rawString) {
    if (rawString.empty()) return {};
    return platform::Base64::encode(Compress(rawString));
}

std::string ZipHelper::Compress(std::string_view rawData) { return platform::Gzip::compress(rawData); }

std::string ZipHelper::GZipDecompressString(std::string_view zippedString) {
    if (zippedString.empty()) return {};
    std::string error;
    std::optional<std::string> bytes = platform::Base64::decode(zippedString, &error);
    if (!bytes) {
        GameDebug::LogError(kTag, "GZipDecompressString: the text is not Base64 (" + error + ")");
        return {};
    }
    return Decompress(*bytes);
}

std::string ZipHelper::Decompress(std::string_view zippedData) {
    std::string error;
    std::optional<std::string> bytes = platform::Gzip::decompress(zippedData, &error);
    if (!bytes) {
        GameDebug::LogError(kTag, "Decompress: the data is not a whole gzip stream (" + error + ")");
        return {};
    }
    // The move is explicit because *bytes is no local variable and would otherwise be copied.
    return std::move(*bytes);
}

}  // namespace tovanest
