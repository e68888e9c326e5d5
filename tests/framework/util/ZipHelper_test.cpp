/*
 * Checks that text packed by ZipHelper becomes a gzip stream written as Base64, and that unpacking
 * reverses both steps. The tests go through round trips, the raw bytes beneath the Base64, and
 * bodies packed without the helper. Damaged input must come back as empty text, with a logged
 * error that tells a Base64 failure from a gzip one.
 */
#include "framework/util/ZipHelper.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/app/App.h"
#include "platform/device/Log.h"
#include "platform/text/Base64.h"
#include "platform/text/Gzip.h"

using tovanest::ZipHelper;

namespace {

TEST(ZipHelperTest, TextRoundTrips) {
    const std::string texts[] = {
        "hello world",
        "重复的单例! 你好，世界",
        "Ünïcödé — ελληνικά — русский — العربية — 日本語",
        std::string(5000, 'a') + "tail",
        "{\"values\":[{\"key\":\"A\",\"endTime\":1,\"type\":0}]}",
    };
    for (const std::string& text : texts) {
        const std::string packed = ZipHelper::GZipCompressString(text);
        EXPECT_NE(packed, text);
        // Some Base64 writers wrap long output; the 5004-character text would show such breaks.
        EXPECT_EQ(packed.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(ZipHelper::GZipDecompressString(packed), text);
    }
}

TEST(ZipHelperTest, EmptyInEmptyOut) {
    EXPECT_EQ(ZipHelper::GZipCompressString(""), "");
    EXPECT_EQ(ZipHelper::GZipDecompressString(""), "");
}

TEST(ZipHelperTest, CarriesAStandardGzipStreamAsBase64) {
    const std::string packed = ZipHelper::GZipCompressString("abc");
    auto bytes = platform::Base64::decode(packed);
    ASSERT_TRUE(bytes.has_value());
    // A gzip stream has at least a 10-byte header and an 8-byte trailer.
    ASSERT_GE(bytes->size(), 18u);
    EXPECT_EQ(static_cast<unsigned char>((*bytes)[0]), 0x1f);  // gzip magic
    EXPECT_EQ(static_cast<unsigned char>((*bytes)[1]), 0x8b);
    EXPECT_EQ(ZipHelper::Decompress(*bytes), "abc");
    // A body packed elsewhere with standard tools reads too.
    EXPECT_EQ(ZipHelper::GZipDecompressString(platform::Base64::encode(platform::Gzip::compress("from the server"))),
              "from the server");
}

TEST(ZipHelperTest, DamagedInputIsLoggedAndGivesEmptyText) {
    // Errors reach the engine log in develop mode.
    const bool develop = tovanest::App::developMode;
    tovanest::App::developMode = true;
    platform::Log::setCapture(true);
    platform::Log::clear();
    const std::string good = ZipHelper::GZipCompressString("some text to damage");
    std::string truncated = good.substr(0, good.size() - 8);
    // A length that is a multiple of four stays valid Base64, so the failure comes from the
    // shortened gzip stream and not from the decoding.
    truncated.resize((truncated.size() / 4) * 4);
    struct Case {
        std::string input;
        const char* logged;
    };
    const Case cases[] = {
        {"not base64 at all!", "not Base64"},
        {platform::Base64::encode("plain bytes, no gzip"), "not a whole gzip stream"},
        {truncated, "not a whole gzip stream"},
    };
    for (const Case& c : cases) {
        // Two cases expect the same message; without the clear, the last would pass on the entry
        // of the one before.
        platform::Log::clear();
        EXPECT_EQ(ZipHelper::GZipDecompressString(c.input), "") << c.input;
        EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, c.logged)) << c.input;
    }
    platform::Log::setCapture(false);
    tovanest::App::developMode = develop;
}

}  // namespace
