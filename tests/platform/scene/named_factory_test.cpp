/*
 * Checks a factory that maps a string name to a maker of objects sharing one base type, from
 * registration through creation to replacement and removal.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/scene/NamedFactory.h"

namespace platform {
namespace {

struct Window {
    virtual ~Window() = default;
    virtual std::string kind() const { return "base"; }
};
struct ShopWindow : Window {
    std::string kind() const override { return "shop"; }
};
struct MailWindow : Window {
    std::string kind() const override { return "mail"; }
};

TEST(NamedFactory, MakesByNameAndUnknownGivesNone) {
    NamedFactory<Window> factory;
    factory.add<ShopWindow>("ShopWindow");
    // The second form takes any maker function; the first needs just the type.
    factory.add("MailWindow", [] { return std::make_unique<MailWindow>(); });
    EXPECT_EQ(factory.create("ShopWindow")->kind(), "shop");
    EXPECT_EQ(factory.create("MailWindow")->kind(), "mail");
    // Both objects are alive during the comparison, so the second cannot reuse the address of the
    // first.
    EXPECT_NE(factory.create("ShopWindow"), factory.create("ShopWindow")) << "a new object each time";
    EXPECT_EQ(factory.create("NoSuchWindow"), nullptr);
    EXPECT_EQ(factory.create("shopwindow"), nullptr) << "names are case-sensitive";

    factory.add<MailWindow>("ShopWindow");
    EXPECT_EQ(factory.create("ShopWindow")->kind(), "mail") << "registering again replaces";
    factory.remove("ShopWindow");
    EXPECT_FALSE(factory.contains("ShopWindow"));
    // Replacing an entry must not leave a second copy of its name behind.
    EXPECT_EQ(factory.names(), std::vector<std::string>{"MailWindow"});
}

}  // namespace
}  // namespace platform
