/*
 * Checks a helper that calls a callback held in a std::function field and then empties the field,
 * so that one stored callback runs once. The field is passed by reference and stays filled while
 * the callback runs. Clearing afterwards depends on what happened meanwhile: a callback stored
 * during the call survives, and one that throws stays in place.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/util/SafeCall.h"

namespace tovanest {
namespace {

TEST(SafeCallTest, CallsOnceAndClearsTheField) {
    std::vector<std::string> calls;
    std::function<void()> none = [&] { calls.push_back("0"); };
    std::function<void(int)> one = [&](int a) { calls.push_back(std::to_string(a)); };
    std::function<void(int, std::string)> two = [&](int a, std::string b) { calls.push_back(std::to_string(a) + b); };
    std::function<void(int, int, int)> three = [&](int a, int b, int c) {
        calls.push_back(std::to_string(a + b + c));
    };
    std::function<void(std::string, std::string, std::string, std::string)> four =
        [&](std::string a, std::string b, std::string c, std::string d) { calls.push_back(a + b + c + d); };

    SafeCall::Call(none);
    SafeCall::Call(one, 7);
    // The literal converts to the std::string parameter, so argument types need not match the
    // field's signature exactly.
    SafeCall::Call(two, 1, "x");
    SafeCall::Call(three, 1, 2, 3);
    SafeCall::Call(four, "a", "b", "c", "d");
    EXPECT_EQ(calls, (std::vector<std::string>{"0", "7", "1x", "6", "abcd"}));
    EXPECT_FALSE(none);
    EXPECT_FALSE(one);
    EXPECT_FALSE(two);
    EXPECT_FALSE(three);
    EXPECT_FALSE(four);

    // A second call on the emptied fields calls nothing.
    SafeCall::Call(none);
    SafeCall::Call(two, 2, "y");
    EXPECT_EQ(calls.size(), 5u);
}

TEST(SafeCallTest, EmptyFieldStaysEmpty) {
    std::function<void(int)> field;
    // Calling an empty std::function directly would throw std::bad_function_call; here the call is
    // passed over.
    SafeCall::Call(field, 1);
    EXPECT_FALSE(field);
}

TEST(SafeCallTest, CallbackThatStoresANewCallbackKeepsIt) {
    std::vector<std::string> calls;
    std::function<void(int)> field;
    field = [&](int v) {
        calls.push_back("first " + std::to_string(v));
        // While it runs the field still holds a callback.
        EXPECT_TRUE(static_cast<bool>(field));
        // The helper must notice this replacement. Clearing without a check after the call would
        // lose it, and "second 2" would never be recorded.
        field = [&](int w) { calls.push_back("second " + std::to_string(w)); };
    };
    SafeCall::Call(field, 1);
    ASSERT_TRUE(static_cast<bool>(field));
    SafeCall::Call(field, 2);
    EXPECT_FALSE(field);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 2"}));
}

TEST(SafeCallTest, CallbackThatClearsOrChainsTheField) {
    // Clearing the field itself leaves it empty.
    int runs = 0;
    std::function<void()> field = [&] {
        ++runs;
        field = nullptr;
    };
    SafeCall::Call(field);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(field);

    // A callback that re-arms the field through a nested safe call of the same field: the inner
    // call runs the next callback and clears; what the inner one stored last stays.
    std::vector<int> order;
    std::function<void()> chain = [&] {
        order.push_back(1);
        chain = [&] { order.push_back(2); };
        // The nested call runs the callback that records 2 and empties the field, then the next
        // line stores the one that records 3. The outer call must leave that last one alone, so
        // order is 1, 2 and the field is still filled.
        SafeCall::Call(chain);
        chain = [&] { order.push_back(3); };
    };
    SafeCall::Call(chain);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    ASSERT_TRUE(static_cast<bool>(chain));
    SafeCall::Call(chain);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(chain);
}

TEST(SafeCallTest, ThrowingCallbackLeavesTheFieldCallable) {
    int runs = 0;
    std::function<void()> field = [&] {
        // Fails on the first run only. The field is cleared after a normal return, so the same
        // callback can be called again and is then dropped with runs at 2.
        if (++runs == 1) throw std::runtime_error("boom");
    };
    EXPECT_THROW(SafeCall::Call(field), std::runtime_error);
    ASSERT_TRUE(static_cast<bool>(field));
    SafeCall::Call(field);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(field);
}

}  // namespace
}  // namespace tovanest
