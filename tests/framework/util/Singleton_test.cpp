#include "framework/util/Singleton.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace tovanest {
namespace {

class Clerk : public Singleton<Clerk> {
public:
    static inline Clerk*& Instance = s_instance;
    int id = 0;
};

inline constexpr char kSecondDesk[] = "second desk";
class Desk : public Singleton<Desk, kSecondDesk> {
public:
    static inline Desk*& instance = s_instance;
};

// What making one more T throws while one lives ("no throw" when it does not).
template<class T>
std::string SecondObjectMessage() {
    try {
        T second;
    } catch (const std::logic_error& error) {
        return error.what();
    }
    return "no throw";
}

TEST(Singleton, ASecondObjectThrowsAndTheFirstStaysTheInstance) {
    {
        Clerk first;
        first.id = 1;
        EXPECT_EQ(Clerk::Instance, &first);
        EXPECT_EQ(SecondObjectMessage<Clerk>(), "重复的单例!");
        ASSERT_EQ(Clerk::Instance, &first);
        EXPECT_EQ(Clerk::Instance->id, 1);
    }
    EXPECT_EQ(Clerk::Instance, nullptr);
    Clerk again;
    EXPECT_EQ(Clerk::Instance, &again);
}

TEST(Singleton, AClassMayNameItsOwnMessage) {
    Desk first;
    EXPECT_EQ(Desk::instance, &first);
    EXPECT_EQ(SecondObjectMessage<Desk>(), "second desk");
    EXPECT_EQ(Desk::instance, &first);
}

// A pointer a test stood in is not cleared by another object going; a cleared one lets a new
// object be made while the old one still lives.
TEST(Singleton, DestructionClearsOnlyWhatStillPointsAtTheObject) {
    auto first = std::make_unique<Clerk>();
    Clerk::Instance = nullptr;
    auto second = std::make_unique<Clerk>();
    EXPECT_EQ(Clerk::Instance, second.get());
    first.reset();
    EXPECT_EQ(Clerk::Instance, second.get());
    second.reset();
    EXPECT_EQ(Clerk::Instance, nullptr);
}

}  // namespace
}  // namespace tovanest
