/*
 * Checks the Base64, MD5, gzip, GUID and URI helpers against published test vectors, round trips
 * and malformed input. The decoders and the URI parser return an optional and can explain a
 * failure through an error string, so the failure tests look for both an empty result and a
 * message. GUIDs come from a shared generator that can be seeded, which makes them repeatable and
 * means a test has to reseed it when done.
 */
#include "platform/text/Base64.h"
#include "platform/text/Guid.h"
#include "platform/text/Gzip.h"
#include "platform/text/Md5.h"
#include "platform/text/Uri.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace platform;

namespace {

TEST(Base64Test, Rfc4648Vectors) {
    struct Case {
        std::string plain, encoded;
    };
    // The lengths go through one, two and three leftover bytes, which decide between two, one and
    // no padding signs. The last row passes an explicit length because a plain literal would end
    // at its zero byte; its output also covers the symbols / and +.
    const std::vector<Case> cases = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {std::string("\x00\xFF\xFE", 3), "AP/+"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Base64::encode(c.plain), c.encoded);
        EXPECT_EQ(Base64::decode(c.encoded), c.plain) << c.encoded;
    }
    EXPECT_EQ(Base64::decode("Zm9v\r\nYmFy"), "foobar");  // white space is skipped
}

TEST(Base64Test, MalformedInputFails) {
    // Padding that is missing, too short, too long, misplaced or followed by more data, then
    // symbols outside the alphabet. The hyphen belongs to the URL-safe variant, which is not
    // accepted here.
    for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v!A==", "Zg==Zg==", "=Zg=", "Zm-v"}) {
        std::string error;
        EXPECT_FALSE(Base64::decode(bad, &error).has_value()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(Md5Test, Rfc1321Vectors) {
    struct Case {
        std::string input, hex;
    };
    // The two longest inputs have 62 and 80 bytes. MD5 works in 64-byte blocks and appends at
    // least nine bytes of padding and length, so both need a second block.
    const std::vector<Case> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) EXPECT_EQ(Md5::hex(c.input), c.hex) << c.input;
    // The raw digest has its bytes in the order of the hex text, which starts with 90 for this
    // input.
    EXPECT_EQ(Md5::digest("abc")[0], 0x90);
}

TEST(GzipTest, RoundTripAndHeader) {
    std::string binary;
    // 70000 bytes exceed 64 KiB, so the data is larger than the deflate window, and the values 0
    // to 250 include zero bytes.
    for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 7919) % 251);
    const std::vector<std::string> inputs = {"", "hello gzip", std::string(100000, 'x'), binary,
                                             "\xE4\xBD\xA0\xE5\xA5\xBD \xD0\xBF\xD1\x80\xD0\xB8"};
    for (const std::string& input : inputs) {
        const std::string packed = Gzip::compress(input);
        // The fixed parts alone take 18 bytes: a ten-byte header and an eight-byte trailer.
        ASSERT_GE(packed.size(), 18u);
        // RFC 1952 header: magic, deflate, no flags, mtime 0.
        EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1F);
        EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0x8B);
        EXPECT_EQ(packed[2], 8);
        EXPECT_EQ(packed[3], 0);
        // A real timestamp here would make equal inputs pack differently and break the repeat
        // check below.
        EXPECT_EQ(packed.substr(4, 4), std::string(4, '\0'));
        std::string error;
        const auto unpacked = Gzip::decompress(packed, &error);
        ASSERT_TRUE(unpacked.has_value()) << error;
        EXPECT_EQ(*unpacked, input);
        EXPECT_EQ(Gzip::compress(input), packed);  // deterministic
    }
    EXPECT_LT(Gzip::compress(std::string(100000, 'x')).size(), 1000u);
    // Concatenated members form one stream.
    EXPECT_EQ(Gzip::decompress(Gzip::compress("ab") + Gzip::compress("cd")), "abcd");
}

TEST(GzipTest, DamagedStreamsFail) {
    const std::string good = Gzip::compress("The quick brown fox jumps over the lazy dog, again and again.");
    std::string flippedBody = good;
    // Index 12 lies past the ten-byte header, so this damages the compressed data itself.
    flippedBody[12] = static_cast<char>(flippedBody[12] ^ 0x55);
    std::string badCrc = good;
    // The trailer holds a four-byte checksum and then a four-byte length. The sixth byte from the
    // end falls in the checksum, the last one in the length.
    badCrc[good.size() - 6] = static_cast<char>(badCrc[good.size() - 6] ^ 1);
    std::string badSize = good;
    badSize[good.size() - 1] = static_cast<char>(badSize[good.size() - 1] ^ 1);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Cutting five bytes leaves the compressed data whole and removes part of the trailer, so
    // success must depend on the trailer being complete.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"not gzip", "plain text"},
        {"zlib instead of gzip", std::string("\x78\x9C\x03\x00\x00\x00\x00\x01", 8)},
        {"truncated", good.substr(0, good.size() - 5)},
        {"header only", good.substr(0, 10)},
        {"damaged body", flippedBody},
        {"wrong checksum", badCrc},
        {"wrong length", badSize},
        {"trailing garbage", good + "junk"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Gzip::decompress(c.bytes, &error).has_value()) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(GzipTest, OutputBeyondTheLimitFails) {
    // Zeros pack down to very little, so a small input can ask for a huge output. One byte over
    // the limit must fail and exactly the limit must pass, which pins the boundary from both
    // sides.
    const std::string bomb = Gzip::compress(std::string(Gzip::MaxOutputBytes + 1, '\0'));
    std::string error;
    EXPECT_FALSE(Gzip::decompress(bomb, &error).has_value());
    EXPECT_NE(error.find("64 MiB"), std::string::npos);
    const std::string atLimit = Gzip::compress(std::string(Gzip::MaxOutputBytes, '\0'));
    const auto unpacked = Gzip::decompress(atLimit);
    ASSERT_TRUE(unpacked.has_value());
    EXPECT_EQ(unpacked->size(), Gzip::MaxOutputBytes);
}

TEST(GuidTest, Version4TextAndSeeding) {
    Guid::seed(1234);
    const std::string a = Guid::newGuid();
    const std::string b = Guid::newGuid();
    // The same seed must replay the same sequence, and both draws are compared so that a generator
    // repeating a single value would not pass.
    Guid::seed(1234);
    EXPECT_EQ(Guid::newGuid(), a);
    EXPECT_EQ(Guid::newGuid(), b);
    EXPECT_NE(a, b);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string g = Guid::newGuid();
        // 32 hex digits and four hyphens. A wrong length stops the test before the fixed positions
        // below are read.
        ASSERT_EQ(g.size(), 36u);
        for (size_t k = 0; k < g.size(); ++k) {
            if (k == 8 || k == 13 || k == 18 || k == 23) {
                EXPECT_EQ(g[k], '-');
            } else {
                EXPECT_TRUE((g[k] >= '0' && g[k] <= '9') || (g[k] >= 'a' && g[k] <= 'f')) << g;
            }
        }
        // The first digit of the third group is the version.
        EXPECT_EQ(g[14], '4') << g;
        // The first digit of the fourth group holds the variant: its top two bits are 10, which
        // leaves 8, 9, a and b.
        EXPECT_NE(std::string("89ab").find(g[19]), std::string::npos) << g;
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 200u);
    // The generator is shared, so without this later callers in the process would continue the
    // predictable sequence.
    Guid::seedFromEntropy();
}

TEST(UriTest, NormalisesAbsoluteUris) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Scheme and host become lower case while path and user name keep theirs. A port goes if it is
    // the scheme's default, so http loses 80 but https keeps 8443. Existing escapes stay as they
    // are: %20 is not escaped twice, but a percent sign with no digits after it becomes %25. Other
    // bytes outside ASCII are escaped one by one.
    const std::vector<Case> cases = {
        {"HTTP://Example.COM:80/a b?q=1 2#f", "http://example.com/a%20b?q=1%202#f"},
        {"https://example.com:443", "https://example.com/"},
        {"https://example.com:8443/x", "https://example.com:8443/x"},
        {"http://example.com/caf\xC3\xA9", "http://example.com/caf%C3%A9"},
        {"http://example.com/a%20b/100%", "http://example.com/a%20b/100%25"},
        {"http://example.com\\dir\\file", "http://example.com/dir/file"},
        {"  http://example.com/path  ", "http://example.com/path"},
        {"http://user@Example.com/", "http://user@example.com/"},
        {"mailto:Support@Example.COM?subject=Hi there&body=Level 12 \xE2\x9C\x93",
         "mailto:Support@example.com?subject=Hi%20there&body=Level%2012%20%E2%9C%93"},
        {"ftp://files.example.com:21/pub", "ftp://files.example.com/pub"},
        {"custom+app://Host/Path", "custom+app://host/Path"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto uri = Uri::tryCreate(c.text, &error);
        ASSERT_TRUE(uri.has_value()) << c.text << ": " << error;
        EXPECT_EQ(*uri, c.expected) << c.text;
    }
}

TEST(UriTest, RejectsWithTheParserMessage) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The text of each message is part of the contract and is compared in full. A string with no
    // usable scheme at its start gets the general format message, while a space inside the scheme
    // gets one of its own. Port 99999 is over the 16-bit maximum of 65535.
    const std::vector<Case> cases = {
        {"", "Invalid URI: The URI is empty."},
        {"   ", "Invalid URI: The URI is empty."},
        {"example.com/path", "Invalid URI: The format of the URI could not be determined."},
        {"/relative/path", "Invalid URI: The format of the URI could not be determined."},
        {"1http://x", "Invalid URI: The format of the URI could not be determined."},
        {"ht tp://x", "Invalid URI: The URI scheme is not valid."},
        {"http://", "Invalid URI: The hostname could not be parsed."},
        {"http://exa mple.com/", "Invalid URI: The hostname could not be parsed."},
        {"http://example.com:99999/", "Invalid URI: Invalid port specified."},
        {"http://example.com:8a/", "Invalid URI: Invalid port specified."},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Uri::tryCreate(c.text, &error).has_value()) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
    }
}

}  // namespace
