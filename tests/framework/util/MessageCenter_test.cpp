/*
 * Checks the message bus: listeners are stored by message name, and one send runs those that take
 * the payload before those that take none. Listeners are values compared by receiver and method,
 * by receiver and key, or by function, so code can remove one with a freshly built equal value.
 * The tests register recording listeners, send, and compare the text gathered in calls, which
 * shows both who ran and in what order. The bus is one shared object, so the fixture empties it
 * around each test. Later tests cover listeners that change the bus, send again or throw during a
 * send.
 */
#include "framework/util/MessageCenter.h"

#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/util/MessageName.h"

namespace tovanest {
namespace {

using Args = MessageCenter::Args;
using Message = MessageCenter::Message;
using MessageNoParam = MessageCenter::MessageNoParam;

// Free functions carry no state, so they reach the current test's record through this pointer. It
// is set in SetUp and null again after TearDown; the functions below may run only in between.
std::vector<std::string>* g_calls = nullptr;

// Needs a first argument that holds exactly an int: at(0) throws on an empty payload and any_cast
// throws on another type.
void FreePayload(const Args& args) { g_calls->push_back("free(" + std::to_string(std::any_cast<int>(args.at(0))) + ")"); }
void FreePlain() { g_calls->push_back("free"); }
void OtherFreePlain() { g_calls->push_back("other free"); }

// A listener object that records its calls, like a window or a manager would register.
struct Receiver {
    std::string name;
    std::vector<std::string>* calls;

    // Joins the values without a separator, so {50} is recorded as "a.payload(50)" and an empty
    // payload as "a.payload()". Each value must hold an int.
    void OnPayload(const Args& args) {
        std::string text = name + ".payload(";
        for (const std::any& value : args) text += std::to_string(std::any_cast<int>(value));
        calls->push_back(text + ")");
    }
    void OnPlain() { calls->push_back(name + ".plain"); }
    void OnOther() { calls->push_back(name + ".other"); }
};

// A receiver that is not the first base of its object.
struct Tagged {
    // Gives Tagged a size, so the Receiver part of a Window normally lies at a different address
    // than the Window itself. That is what makes the pointer comparison below meaningful.
    int tag = 0;
};
struct Window : Tagged, Receiver {};

class MessageCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The bus outlives a single test, and a listener left by earlier code could run in this
        // one and point at objects that are gone.
        MessageCenter::Instance().ClearMessage();
        g_calls = &calls;
    }
    void TearDown() override {
        // Registered listeners hold the addresses of a, b and calls, which end with the fixture,
        // so they leave the bus first.
        MessageCenter::Instance().ClearMessage();
        g_calls = nullptr;
    }

    MessageCenter& bus = MessageCenter::Instance();
    std::vector<std::string> calls;
    Receiver a{"a", &calls};
    Receiver b{"b", &calls};
};

TEST_F(MessageCenterTest, ListenerValuesCompareByReceiverAndHandler) {
    auto lambda = [] {};
    // Built once so that both sides of its row are copies of one value. Wrapping the same lambda
    // twice gives two unequal values, as a later row shows.
    const MessageNoParam unique(lambda);
    // Its calls pointer is not set, so listeners bound to it are compared but must not be run.
    Window window;
    struct Case {
        const char* what;
        MessageNoParam left;
        MessageNoParam right;
        bool equal;
    };
    // Binding through the Window pointer must convert to the Receiver part before the address is
    // stored; otherwise the derived and base rows would differ for one object. Keyed rows compare
    // equal although each side has its own lambda, since the body takes no part in the comparison.
    const std::vector<Case> cases = {
        {"same receiver, same method", MessageNoParam::Bind(&a, &Receiver::OnPlain),
         MessageNoParam::Bind(&a, &Receiver::OnPlain), true},
        {"other receiver", MessageNoParam::Bind(&a, &Receiver::OnPlain), MessageNoParam::Bind(&b, &Receiver::OnPlain),
         false},
        {"other method", MessageNoParam::Bind(&a, &Receiver::OnPlain), MessageNoParam::Bind(&a, &Receiver::OnOther),
         false},
        {"same object through a derived and a base pointer", MessageNoParam::Bind(&window, &Receiver::OnPlain),
         MessageNoParam::Bind(static_cast<Receiver*>(&window), &Receiver::OnPlain), true},
        {"same free function", MessageNoParam::Of(&FreePlain), MessageNoParam(&FreePlain), true},
        {"a function and its address", MessageNoParam(FreePlain), MessageNoParam(&FreePlain), true},
        {"other free function", MessageNoParam::Of(&FreePlain), MessageNoParam::Of(&OtherFreePlain), false},
        {"same key and receiver", MessageNoParam::Keyed(&a, "refresh", [] {}),
         MessageNoParam::Keyed(&a, "refresh", [] {}), true},
        {"same key, other receiver", MessageNoParam::Keyed(&a, "refresh", [] {}),
         MessageNoParam::Keyed(&b, "refresh", [] {}), false},
        {"a lambda and its copy", unique, unique, true},
        {"two values of one lambda", MessageNoParam(lambda), MessageNoParam(lambda), false},
        {"none and none", MessageNoParam(), MessageNoParam(nullptr), true},
        {"none and a listener", MessageNoParam(), MessageNoParam::Of(&FreePlain), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.left == c.right, c.equal) << c.what;
    }
}

TEST_F(MessageCenterTest, OneSendRunsPayloadListenersInOrderThenTheOthers) {
    // Added first but expected fourth: registration order counts only within a kind, and the
    // payload kind goes first.
    bus.AddListener(MessageName::ON_COIN_ADD, MessageNoParam::Bind(&a, &Receiver::OnPlain));
    bus.AddListener(MessageName::ON_COIN_ADD, Message::Bind(&a, &Receiver::OnPayload));
    bus.AddListener(MessageName::ON_COIN_ADD, MessageNoParam::Of(&FreePlain));
    bus.AddListener(MessageName::ON_COIN_ADD, Message::Of(&FreePayload));
    bus.AddListener(MessageName::ON_COIN_ADD, Message::Bind(&b, &Receiver::OnPayload));
    // Sits under another name, so it must stay silent in the first send and run in the last one.
    bus.AddListener(MessageName::ON_COIN_USE, MessageNoParam::Bind(&b, &Receiver::OnPlain));

    // The braces build a payload of one int, which reaches the three payload listeners; the two
    // plain ones run without it.
    bus.SendMessage(MessageName::ON_COIN_ADD, {50});
    EXPECT_EQ(calls, (std::vector<std::string>{"a.payload(50)", "free(50)", "b.payload(50)", "a.plain", "free"}));

    calls.clear();
    bus.SendMessage("on_coin_use", {});  // names are case-sensitive
    bus.SendMessage(MessageName::ON_HEART_CHANGE, {});
    EXPECT_TRUE(calls.empty());
    bus.SendMessage(MessageName::ON_COIN_USE);
    EXPECT_EQ(calls, (std::vector<std::string>{"b.plain"}));
}

TEST_F(MessageCenterTest, FreshValuesRemoveTheLastEqualListener) {
    const std::string name = MessageName::ON_LANGUAGE_CHANGE;
    bus.AddListener(name, MessageNoParam::Bind(&a, &Receiver::OnPlain));
    bus.AddListener(name, MessageNoParam::Bind(&b, &Receiver::OnPlain));
    bus.AddListener(name, MessageNoParam::Bind(&a, &Receiver::OnPlain));  // twice: runs twice
    bus.AddListener(name, MessageNoParam::Keyed(&b, "label", [this] { calls.push_back("b.label"); }));
    bus.AddListener(name, MessageNoParam());                              // none is ignored
    bus.SendMessage(name, {});
    EXPECT_EQ(calls, (std::vector<std::string>{"a.plain", "b.plain", "a.plain", "b.label"}));

    // The last equal entry goes: the first registration of a stays ahead of b.
    bus.RemoveListener(name, MessageNoParam::Bind(&a, &Receiver::OnPlain));
    // The empty lambda is enough here, because receiver and key alone identify the entry.
    bus.RemoveListener(name, MessageNoParam::Keyed(&b, "label", [] {}));
    bus.RemoveListener(name, MessageNoParam::Bind(&a, &Receiver::OnOther));  // not registered
    bus.RemoveListener(name, Message::Bind(&b, &Receiver::OnPayload));       // other kind
    // Removing under a name that has no listeners does nothing, as do the two mismatched removals
    // above.
    bus.RemoveListener("UNKNOWN", MessageNoParam::Bind(&a, &Receiver::OnPlain));
    calls.clear();
    bus.SendMessage(name, {});
    // The list went from a, b, a, label to a, b. Had the first equal entry been removed instead, b
    // would now run before a.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.plain", "b.plain"}));

    // One removal takes out one registration, so the remaining entry of a needs this second call.
    bus.RemoveListener(name, MessageNoParam::Bind(&a, &Receiver::OnPlain));
    bus.RemoveListener(name, MessageNoParam::Bind(&b, &Receiver::OnPlain));
    calls.clear();
    bus.SendMessage(name, {});
    EXPECT_TRUE(calls.empty());

    // A plain lambda can be removed only with a copy of the value that was added.
    const Message lambda = [this](const Args&) { calls.push_back("lambda"); };
    bus.AddListener(name, lambda);
    // The same source text makes a different value, so this removes nothing and the next send
    // still runs the listener. After the removal by the stored value the last send is silent,
    // which leaves one "lambda" in the record.
    bus.RemoveListener(name, Message([this](const Args&) { calls.push_back("lambda"); }));
    bus.SendMessage(name, {});
    bus.RemoveListener(name, lambda);
    bus.SendMessage(name, {});
    EXPECT_EQ(calls, (std::vector<std::string>{"lambda"}));
}

TEST_F(MessageCenterTest, ChangesDuringASendOfTheSameKindWaitForTheNextSend) {
    const std::string name = MessageName::ON_STEPS_CHANGE;
    // The first listener removes itself and the later b, and adds a new one.
    bus.AddListener(name, Message::Keyed(&a, "first", [&](const Args&) {
        calls.push_back("first");
        bus.RemoveListener(name, Message::Keyed(&a, "first", [](const Args&) {}));
        bus.RemoveListener(name, Message::Bind(&b, &Receiver::OnPayload));
        // This entry goes into the stored list but not into the running send. The list was first,
        // b when the send began, so b still receives 3; the next send sees just a, which receives
        // 2.
        bus.AddListener(name, Message::Bind(&a, &Receiver::OnPayload));
    }));
    bus.AddListener(name, Message::Bind(&b, &Receiver::OnPayload));

    bus.SendMessage(name, {3});
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "b.payload(3)"}));
    calls.clear();
    bus.SendMessage(name, {2});
    EXPECT_EQ(calls, (std::vector<std::string>{"a.payload(2)"}));
}

TEST_F(MessageCenterTest, PayloadListenersChangeTheNoPayloadListenersOfTheSameSend) {
    const std::string name = MessageName::ON_MONEY_ADD;
    bus.AddListener(name, MessageNoParam::Bind(&b, &Receiver::OnPlain));
    bus.AddListener(name, Message::Keyed(&a, "swap", [&](const Args&) {
        calls.push_back("swap");
        // These edits take effect within the same send because the plain listeners are looked up
        // after the payload listeners have finished. So b is gone before its turn and a runs in
        // its place.
        bus.RemoveListener(name, MessageNoParam::Bind(&b, &Receiver::OnPlain));
        bus.AddListener(name, MessageNoParam::Bind(&a, &Receiver::OnPlain));
    }));
    bus.SendMessage(name, {1});
    EXPECT_EQ(calls, (std::vector<std::string>{"swap", "a.plain"}));

    // A no-payload listener that clears the bus still lets the rest of its list run.
    bus.ClearMessage();
    calls.clear();
    bus.AddListener(name, MessageNoParam::Keyed(&a, "clear", [&] {
        calls.push_back("clear");
        // Empties the stored lists while this one is being run. The first send still reaches b,
        // and the second finds nothing, so each name appears once in the record.
        bus.ClearMessage();
    }));
    bus.AddListener(name, MessageNoParam::Bind(&b, &Receiver::OnPlain));
    bus.SendMessage(name, {});
    bus.SendMessage(name, {});
    EXPECT_EQ(calls, (std::vector<std::string>{"clear", "b.plain"}));
}

TEST_F(MessageCenterTest, NestedSendsRunInsideTheOuterOne) {
    bus.AddListener(MessageName::ON_GAME_PAUSE, MessageNoParam::Keyed(&a, "outer", [&] {
        calls.push_back("outer");
        // A send is synchronous: b runs to its end before this call returns and "outer done" is
        // recorded. Nothing is queued for later.
        bus.SendMessage(MessageName::ON_GAME_RESUME, {});
        calls.push_back("outer done");
    }));
    bus.AddListener(MessageName::ON_GAME_RESUME, MessageNoParam::Bind(&b, &Receiver::OnPlain));
    bus.SendMessage(MessageName::ON_GAME_PAUSE, {});
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "b.plain", "outer done"}));
}

TEST_F(MessageCenterTest, AThrowingListenerStopsTheSendAndReachesTheSender) {
    const std::string name = MessageName::ON_STAGE_NUMBER_CHANGE;
    bus.AddListener(name, Message::Bind(&a, &Receiver::OnPayload));
    bus.AddListener(name, Message::Keyed(&a, "fail", [](const Args&) { throw std::runtime_error("listener failed"); }));
    bus.AddListener(name, Message::Bind(&b, &Receiver::OnPayload));
    bus.AddListener(name, MessageNoParam::Bind(&b, &Receiver::OnPlain));

    // The exception passes through SendMessage to its caller. It skips the later payload listener
    // of b and also the plain listener, since that kind has not started yet.
    EXPECT_THROW(bus.SendMessage(name, {}), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.payload()"}));

    // The bus itself is unharmed.
    bus.RemoveListener(name, Message::Keyed(&a, "fail", [](const Args&) {}));
    calls.clear();
    bus.SendMessage(name, {});
    // With the failing entry removed, the listeners skipped before run again in their old order,
    // so the aborted send left the registrations intact.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.payload()", "b.payload()", "b.plain"}));
}

}  // namespace
}  // namespace tovanest
