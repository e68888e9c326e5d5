/*
 * Checks the bridge that answers calls to Java classes, and the messages that come back through it
 * from other threads. Tests go through JavaClass and JavaObject, and the bridge records the calls
 * as text, which callTexts returns in order. The fixture owns a TestHost whose runtime supplies
 * the device profile, the scene and the frame steps. A sent message waits until host.step() and
 * then goes to a receiver on the active object of that name. Bad names and mismatched kinds throw
 * JavaException, while a message that cannot be delivered only logs a warning.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/services/Bridge.h"
#include "platform/services/BridgeMessageReceiver.h"
#include "platform/services/Clipboard.h"
#include "platform/services/JavaClass.h"
#include "platform/services/JavaException.h"
#include "platform/services/JavaObject.h"
#include "platform/testing/TestHost.h"

using namespace platform;
using namespace platform::bridge;

namespace {

// The form an object argument takes in the recorded calls: its class name in angle brackets.
const std::string kActivity = std::string("<") + kActivityClass + ">";

class BridgeTest : public ::testing::Test {
protected:
    // Each use adds a getStatic entry to the recording, which tests that compare the full list
    // must count.
    JavaObject currentActivity() { return JavaClass(kPlayerClass).getStatic<JavaObject>("currentActivity"); }

    // The test framework builds a new fixture for each test, so profile changes are made on a host
    // of the test's own.
    TestHost host;
};

TEST_F(BridgeTest, BuildFactsComeFromTheDeviceProfile) {
    // Must be a reference: the bridge reads the runtime's own profile, and changes to a copy would
    // not reach it.
    DeviceProfile& profile = host.runtime().device();
    profile.buildModel = "SM-A515F";
    profile.buildBrand = "samsung";
    profile.buildProduct = "a51nsxx";
    profile.sdkInt = 29;
    struct Case {
        const char* className;
        const char* field;
        std::string expected;
    };
    const Case cases[] = {{"android.os.Build", "MODEL", "SM-A515F"},
                          {"android.os.Build", "BRAND", "samsung"},
                          {"android.os.Build", "PRODUCT", "a51nsxx"}};
    for (const Case& c : cases) {
        EXPECT_EQ(JavaClass(c.className).getStatic<std::string>(c.field), c.expected) << c.field;
    }
    EXPECT_EQ(JavaClass("android.os.Build$VERSION").getStatic<int>("SDK_INT"), 29);
    EXPECT_EQ(JavaClass("android.os.Build$VERSION").getStatic<int64_t>("SDK_INT"), 29);  // int widens to long
}

TEST_F(BridgeTest, TheClipboardHelperSetsTheClipboard) {
    // As the game copies a text: the helper object, the player's activity, then the call.
    JavaObject helper("com.game.ClipboardHelper");
    JavaObject activity = currentActivity();
    ASSERT_FALSE(activity.isNull());
    EXPECT_EQ(activity, currentActivity());  // one activity
    helper.call("copyTextToClipboard", activity, "player #4821");
    EXPECT_EQ(Clipboard::text(), "player #4821");
    // The second getStatic comes from the equality check above. Testing for null, comparing
    // objects and reading the clipboard leave no entry.
    EXPECT_EQ(callTexts(), (std::vector<std::string>{
                               "new com.game.ClipboardHelper()",
                               std::string("getStatic ") + kPlayerClass + ".currentActivity",
                               std::string("getStatic ") + kPlayerClass + ".currentActivity",
                               "call com.game.ClipboardHelper.copyTextToClipboard(" + kActivity + ", \"player #4821\")",
                           }));
}

TEST_F(BridgeTest, WithoutAnActivityTheHelperCannotCopy) {
    // From here on the field gives a null object; reading it does not throw.
    setActivityAvailable(false);
    JavaObject activity = currentActivity();
    EXPECT_TRUE(activity.isNull());
    // A known value, so that a copy that wrongly went through would show up as a change.
    Clipboard::setText("before");
    JavaObject helper("com.game.ClipboardHelper");
    try {
        helper.call("copyTextToClipboard", activity, "x");
        // Reached only if the call did not throw. It records the failure without leaving the test,
        // so the clipboard is still checked.
        ADD_FAILURE() << "a null activity was taken";
    } catch (const JavaException& e) {
        // Other bridge errors use the same C++ type, so the kind of Java error has to be read from
        // the message.
        EXPECT_NE(std::string(e.what()).find("NullPointerException"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Clipboard::text(), "before");
}

TEST_F(BridgeTest, FringeSizeComesFromTheProfile) {
    struct Case {
        float cutout;
    };
    for (const Case& c : {Case{0.0f}, Case{84.0f}, Case{150.5f}}) {
        host.runtime().device().cutoutHeight = c.cutout;
        JavaClass cutout(kCutoutClass);
        // Runs after the cutout height is set on every pass, so this test does not show whether a
        // later change would be picked up without a new Init.
        cutout.callStatic("Init", currentActivity());
        // The value 150.5 also shows that the fraction survives.
        EXPECT_FLOAT_EQ(cutout.callStatic<float>("GetFringeSize"), c.cutout);
    }
    JavaClass(kStartupClass).callStatic("TryHackActivityThread");
    EXPECT_EQ(callTexts().back(), std::string("callStatic ") + kStartupClass + ".TryHackActivityThread()");
}

TEST_F(BridgeTest, UnknownClassesMembersAndWrongKindsThrow) {
    // The calls are wrapped in functions so that they throw inside EXPECT_THROW and not while the
    // table is being built.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"unknown class", [] { JavaClass("com.example.Missing"); }},
        {"unknown object class", [] { JavaObject("com.example.Missing"); }},
        {"unknown static field", [] { JavaClass("android.os.Build").getStatic<std::string>("SERIAL"); }},
        {"unknown static method", [] { JavaClass(kCutoutClass).callStatic<float>("GetNotchSize"); }},
        {"unknown instance method", [] { JavaObject("com.game.ClipboardHelper").call("paste"); }},
        {"unknown instance field", [] { JavaObject("com.game.ClipboardHelper").get<int>("count"); }},
        {"wrong argument count", [] { JavaClass(kCutoutClass).callStatic<float>("GetFringeSize", 1); }},
        {"wrong argument kind", [] { JavaObject("com.game.ClipboardHelper").call("copyTextToClipboard", 1, "x"); }},
        {"constructor arguments", [] { JavaObject("com.game.ClipboardHelper", 3); }},
        {"wrong result kind", [] { JavaClass("android.os.Build").getStatic<int>("MODEL"); }},
        {"call on null", [] { JavaObject().call("toString"); }},
    };
    for (const auto& [what, run] : cases) {
        EXPECT_THROW(run(), JavaException) << what;
    }
    // The field from the wrong result kind case can be read as a string, so that case fails on the
    // requested type and not on the name.
    EXPECT_NO_THROW(JavaClass("android.os.Build").getStatic<std::string>("MODEL"));
}

TEST_F(BridgeTest, RegisteredClassesTakeEveryArgumentKind) {
    JavaClassDefinition counter;
    counter.name = "com.example.Counter";
    counter.constructor = [](JavaInstance& self, const JavaArgs& args) {
        // Keeps the argument as it was given, or an int 0 if there is none, so add finds an entry
        // in either case.
        self.state["count"] = args.empty() ? JavaValue(0) : args[0];
    };
    counter.methods["add"] = [](JavaInstance& self, const JavaArgs& args) -> JavaValue {
        // Both values must be held as int32_t: std::get throws on another alternative, and at
        // throws if no argument was passed.
        int32_t n = std::get<int32_t>(self.state["count"]) + std::get<int32_t>(args.at(0));
        self.state["count"] = n;
        return n;
    };
    // Accepts anything without looking at it, so the later call tests only how arguments are
    // converted and recorded.
    counter.staticMethods["take"] = [](const JavaArgs&) -> JavaValue { return true; };
    registerClass(counter);
    ASSERT_TRUE(hasClass("com.example.Counter"));

    JavaObject c("com.example.Counter", 5);
    EXPECT_EQ(c.call<int>("add", 2), 7);
    // No field was declared for the class; get reads the state entry that add has updated, 5 + 2 =
    // 7.
    EXPECT_EQ(c.get<int>("count"), 7);
    // Drops the entries for the constructor, add and get, so the lists below hold the call to take
    // alone.
    clearCalls();
    EXPECT_TRUE(JavaClass("com.example.Counter").callStatic<bool>("take", 1, 2L, 0.5f, true, "s", std::string("t"), c,
                                                                  JavaObject()));
    // The text keeps the kinds apart: L marks a long and f a float. Both string types are written
    // alike, and an empty object becomes null.
    EXPECT_EQ(callTexts(), (std::vector<std::string>{
                               "callStatic com.example.Counter.take(1, 2L, 0.5f, true, \"s\", \"t\", "
                               "<com.example.Counter>, null)"}));
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].args.size(), 8u);
}

// Writes every message it gets, with the phase it came in.
class MessageLog : public Behaviour, public BridgeMessageReceiver {
public:
    // Has to be set before the first frame, because update writes through it without a check.
    std::vector<std::string>* lines = nullptr;
    void update() override { lines->push_back(gameObject().name() + ".update"); }
    void onBridgeMessage(const std::string& method, const std::string& text) override {
        // Asked while the message is being handled, so the suffix tells the phase of delivery and
        // not of sending.
        bool inQueuePhase = Runtime::current().currentPhase() == Phase::MainThreadQueue;
        lines->push_back(gameObject().name() + "." + method + "(" + text + ")" + (inQueuePhase ? " P4" : " ?"));
    }
};

class BridgeMessageTest : public BridgeTest {
protected:
    // Sets lines straight after creation, before any step can call update on the new component.
    MessageLog& addReceiver(const std::string& name) {
        auto& log = Scene::createObject(name).addComponent<MessageLog>();
        log.lines = &lines;
        return log;
    }
    // Destroyed before host, which belongs to the base class, so MessageLog must not write to it
    // while the host shuts down.
    std::vector<std::string> lines;
};

TEST_F(BridgeMessageTest, MessagesArriveInTheMainThreadQueuePhase) {
    addReceiver("QuilloraADS");
    host.step();
    // Removes what the first frame wrote, so the final list holds the second frame only.
    lines.clear();
    std::thread sdk([] {
        sendMessage("QuilloraADS", "InitCallback", "{\"code\":0}");
        sendMessage("QuilloraADS", "AdCallback", "loaded");
    });
    // Joining first means that both messages have been sent and that no other thread is running
    // when lines is read.
    sdk.join();
    EXPECT_TRUE(lines.empty());  // nothing before the next frame
    host.step();
    // Messages keep the order in which they were sent and arrive before update in the same frame.
    EXPECT_EQ(lines, (std::vector<std::string>{"QuilloraADS.InitCallback({\"code\":0}) P4",
                                               "QuilloraADS.AdCallback(loaded) P4", "QuilloraADS.update"}));
}

TEST_F(BridgeMessageTest, ManyThreadsLoseNoMessage) {
    addReceiver("Sink");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Takes t by value, since the loop changes the variable while the thread is running.
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) sendMessage("Sink", "m", std::to_string(t));
        });
    }
    for (auto& thread : threads) thread.join();
    // One step has to deliver everything that is waiting, 4 threads times 50 messages.
    host.step();
    size_t delivered = 0;
    // Looks for the prefix at position 0 only, so the Sink.update line of the same frame is not
    // counted.
    for (const auto& line : lines) delivered += line.rfind("Sink.m(", 0) == 0;
    EXPECT_EQ(delivered, 200u);
}

TEST_F(BridgeMessageTest, UndeliverableMessagesWarn) {
    MessageLog& hidden = addReceiver("Hidden");
    // An inactive object is treated like one that does not exist, so its warning has the same
    // wording as the one for Nobody.
    hidden.gameObject().setActive(false);
    // Active and found by name, but it has no component that can take a message, which gives a
    // different warning.
    Scene::createObject("Plain");
    struct Case {
        const char* object;
        const char* warning;
    };
    const Case cases[] = {{"Nobody", "no active object named 'Nobody'"},
                          {"Hidden", "no active object named 'Hidden'"},
                          {"Plain", "'Plain' has no message receiver"}};
    for (const Case& c : cases) {
        // Cleared for each case, so a match can only come from the message sent just below.
        Log::clear();
        sendMessage(c.object, "AdCallback", "x");
        host.step();
        EXPECT_TRUE(Log::contains(LogLevel::Warning, c.warning)) << c.object;
    }
    // Three frames have run, so this also shows that the inactive Hidden got no update.
    EXPECT_TRUE(lines.empty());
}

}  // namespace
