/*
 * Checks that copying a text goes through the Java helper object and needs a current activity. The
 * bridge records the calls made through it, so the tests can look at both the clipboard's content
 * and the way it was reached.
 */
#include "framework/services/ClipboardHelper.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/services/Bridge.h"
#include "platform/services/Clipboard.h"
#include "platform/testing/TestHost.h"

using tovanest::ClipboardHelper;

namespace {

TEST(ClipboardHelperTest, CopiesThroughTheJavaHelperWithTheCurrentActivity) {
    platform::TestHost host;
    platform::bridge::clearCalls();
    ClipboardHelper::Copy("IDFA 1234-abcd 你好");
    EXPECT_EQ(platform::Clipboard::text(), "IDFA 1234-abcd 你好");
    const auto calls = platform::bridge::callTexts();
    // Stops the test here if nothing was recorded, since front() on an empty list is undefined.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "new com.game.ClipboardHelper()");
}

TEST(ClipboardHelperTest, WithoutACurrentActivityNothingIsCopied) {
    platform::TestHost host;
    platform::Clipboard::setText("before");
    platform::bridge::setActivityAvailable(false);
    platform::bridge::clearCalls();
    ClipboardHelper::Copy("after");
    EXPECT_EQ(platform::Clipboard::text(), "before");
    // Other bridge calls are allowed without an activity; just the copy call itself must be
    // absent.
    for (const std::string& call : platform::bridge::callTexts()) {
        EXPECT_EQ(call.find("copyTextToClipboard"), std::string::npos) << call;
    }
    platform::bridge::setActivityAvailable(true);
}

}  // namespace
