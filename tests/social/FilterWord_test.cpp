// The word filter: which texts its list refuses (case, full-width words, ideographs with other
// characters between them), its masking, the packaged list and its absence, and the bounds that
// keep a long or blank-laden text from freezing or refusing everything.

#include "social/FilterWord.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/TestHost.h"

namespace tovanest {
namespace {

class FilterWordTest : public ::testing::Test {
protected:
    void SetUp() override {
        wasEditor = platform::DeviceProfile::current().isEditor;
        platform::DeviceProfile::current().isEditor = true;
        platform::Log::setCapture(true);
        platform::Log::clear();
    }
    void TearDown() override {
        platform::Log::clear();
        platform::Log::setCapture(false);
        platform::DeviceProfile::current().isEditor = wasEditor;
    }
    bool wasEditor = false;
};

// "abc", two ideographs, a word written full-width in the list, and the blank and empty words a
// careless list holds.
TEST_F(FilterWordTest, RefusesTextsThatHoldAListedWord) {
    FilterWord filter;
    filter.LoadDictionary({"abc", "傻瓜", "ｓｃａｍ", "  ", "", "\u3000"});
    struct Case {
        const char* name;
        const char* text;
        bool clean;
    };
    const Case cases[] = {
        {"empty", "", true},
        {"other words", "hello there", true},
        {"the word", "abc", false},
        {"upper case", "ABC", false},
        {"inside a text", "xxABCxx", false},
        {"full-width text is not turned half-width", "ａｂｃ", true},
        {"a full-width listed word matches half-width text", "no SCAM here", false},
        {"ideographs", "你是傻瓜", false},
        {"ideographs with a blank between", "傻 瓜", false},
        {"ideographs with letters between", "傻xyz瓜", false},
        {"one ideograph alone", "傻", true},
        {"after an ideograph the Latin substring is lowered", "中ABC", false},
        {"blank words are dropped: a blank is fine", "a b   c", true},
        {"ideographic space is fine", "a\u3000b", true},
        {"split word", "ab c", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(filter.IsIllegal(c.text), c.clean) << c.text;
    }
    EXPECT_EQ(filter.WordCount(), 3u);
    EXPECT_EQ(filter.MaxLength(), 4);
}

TEST_F(FilterWordTest, OneSubstringIsTestedAsWritten) {
    FilterWord filter;
    filter.LoadDictionary({"abc", "傻瓜"});
    EXPECT_FALSE(filter.IsIllegal("xxABCxx", 2, 3));
    EXPECT_TRUE(filter.IsIllegal("xxABCxx", 1, 3));
    EXPECT_FALSE(filter.IsIllegal("傻 瓜", 0, 3)) << "through its ideographs";
    EXPECT_TRUE(filter.IsIllegal("abc", 2, 5)) << "past the end: no match";
    EXPECT_TRUE(filter.IsIllegal("abc", -1, 2));
}

TEST_F(FilterWordTest, MaskingReplacesEachMatchCharacterForCharacter) {
    FilterWord filter;
    filter.LoadDictionary({"abc", "傻瓜"});
    EXPECT_EQ(filter.ReplaceBadWord("xxabcxx", u'*'), "xx***xx");
    EXPECT_EQ(filter.ReplaceBadWord("ABC and abc", u'#'), "### and ###");
    EXPECT_EQ(filter.ReplaceBadWord("说傻瓜", u'*'), "说**");
    EXPECT_EQ(filter.ReplaceBadWord("clean", u'*'), "clean");
}

TEST_F(FilterWordTest, WordsAreStoredHalfWidthAndLowerCase) {
    struct Case {
        const char* input;
        const char* normal;
    };
    const Case cases[] = {
        {"ＡＢＣ", "abc"}, {"Ｈｉ！", "hi!"}, {"a\u3000b", "a b"}, {"～", "~"}, {"傻瓜", "傻瓜"}, {"MiXeD", "mixed"},
    };
    for (const Case& c : cases) EXPECT_EQ(FilterWord::ToDBC(c.input), c.normal) << c.input;
}

TEST_F(FilterWordTest, TheCharacterTestsKnowTheirRanges) {
    EXPECT_TRUE(FilterWord::isCHS(u'\u4E00'));
    EXPECT_TRUE(FilterWord::isCHS(u'\u9FA5'));
    EXPECT_FALSE(FilterWord::isCHS(u'\u9FA6'));
    EXPECT_TRUE(FilterWord::isNum(u'7'));
    EXPECT_FALSE(FilterWord::isNum(u'a'));
    EXPECT_TRUE(FilterWord::isAlphabet(u'Z'));
    EXPECT_FALSE(FilterWord::isAlphabet(u'1'));
}

// A text no input field lets through is refused as a whole rather than searched; up to that
// length the search reaches a word at the very end.
TEST_F(FilterWordTest, TextsLongerThanAnyInputFieldAreRefused) {
    FilterWord filter;
    filter.LoadDictionary({"abc", "傻瓜"});
    const std::string longest(FilterWord::kMaxTextLength, 'x');
    EXPECT_TRUE(filter.IsIllegal(longest));
    EXPECT_FALSE(filter.IsIllegal(std::string(FilterWord::kMaxTextLength - 3, 'x') + "abc"));
    EXPECT_FALSE(filter.IsIllegal("傻" + std::string(FilterWord::kMaxTextLength - 2, ' ') + "瓜"));
    EXPECT_FALSE(filter.IsIllegal(longest + "x"));
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "FilterWord"));
    EXPECT_EQ(FilterWord::kMaxTextLength, 200);
}

TEST_F(FilterWordTest, WithoutTheListEveryTextIsClean) {
    platform::TestHost host;  // no packed content: no "Config/BadWords"
    FilterWord filter;
    EXPECT_EQ(filter.WordCount(), 0u);
    EXPECT_TRUE(filter.IsIllegal("abc"));
    EXPECT_TRUE(filter.IsIllegal(std::string(500, 'x'))) << "nothing to find, nothing to refuse";
}

TEST_F(FilterWordTest, ThePackagedListSplitsOnLineBreaksAndTabs) {
    platform::TempDir content;
    content.write("resources/Config/BadWords.txt", "abc\r\nＳＣＡＭ\tbad\n\n \n傻瓜");
    platform::TestHostOptions options;
    options.readOnlyDir = content.path().string();
    platform::TestHost host(options);
    FilterWord filter;
    EXPECT_EQ(filter.WordCount(), 4u);
    for (const char* refused : {"ABC", "a scam", "so bad", "傻 瓜"}) EXPECT_FALSE(filter.IsIllegal(refused)) << refused;
    EXPECT_TRUE(filter.IsIllegal("a fine day"));
}

// The list the game ships: found in the packed content, its words refused whichever way a player
// writes them, everyday names let through.
TEST_F(FilterWordTest, TheGamesOwnListLoads) {
    platform::TestHostOptions options;
    options.readOnlyDir = TOVANEST_CONTENT_DIR;
    platform::TestHost host(options);
    FilterWord filter;
    EXPECT_GT(filter.WordCount(), 3u);
    for (const char* refused : {"You IDIOT", "a scam here", "你是笨蛋", "傻 瓜"}) EXPECT_FALSE(filter.IsIllegal(refused)) << refused;
    for (const char* fine : {"Anna", "Tea Club", "Good luck all!", "大家好"}) EXPECT_TRUE(filter.IsIllegal(fine)) << fine;
}

TEST_F(FilterWordTest, ASecondFilterIsRefused) {
    FilterWord filter;
    try {
        FilterWord second;
        FAIL() << "a second filter was made";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "重复的单例:FilterWord");
    }
    EXPECT_EQ(FilterWord::Instance, &filter);
}

}  // namespace
}  // namespace tovanest
