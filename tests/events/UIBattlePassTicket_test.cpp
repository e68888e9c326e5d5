// The ticket window: the price of the shop item the purchase uses, and the summary of the paid
// track (diamonds first and always, items merged, other kinds left out), rebuilt at each opening.

#include "events/UIBattlePassTicket.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "ads_analytics/QuilloraPlugin.h"
#include "events/BattlePassManager.h"
#include "framework/data/DB.h"
#include "framework/data/SettingParts.h"
#include "framework/services/CloudFlag.h"
#include "platform/ui/Text.h"
#include "player/LocalUser.h"
#include "player/PurchaseTotal.h"
#include "shop/PurchaseManager.h"
#include "shop/PurchaseSetting.h"
#include "tests/framework/AppTestSupport.h"
#include "tests/support/ScriptedFlags.h"
#include "tests/ui/WindowTestSupport.h"

namespace tovanest {
namespace {

// The time limit is 0 unless given; only the infinite heart in the merge cases uses one.
CommonReward R(ResType type, GameItem item, int count, int timeLimit = 0) { return {type, item, count, timeLimit}; }
CommonRewards Level(std::vector<CommonReward> rewards) {
    CommonRewards level;
    level.commonReward = std::move(rewards);
    return level;
}

// Calls the merge on a bare config, with no window or app, so its rules are tested apart from the
// drawing of the rows.
TEST(BattlePassTicketSummary, DiamondsComeFirstAndAlwaysItemsMergeAndCoinsAreLeftOut) {
    using I = GameItem;
    struct Case {
        const char* name;
        std::vector<CommonRewards> paid;
        std::vector<CommonReward> shown;
    };
    // In the last case the bomb is seen first and stays ahead of the heart, though the second
    // level lists them the other way round. The bombs add up to 1 + 2 = 3, and the hearts to a
    // count of 2 with a time limit of 30 + 60 = 90. In the second case 10 + 15 make 25, and the
    // 500 coins leave no row.
    const Case cases[] = {
        {"no diamonds at all: a diamond row of 0 first",
         {Level({R(ResType::Item, I::ItemInGame_Hammer, 1)})},
         {R(ResType::Money, I::ItemPreGame_Rainbow, 0), R(ResType::Item, I::ItemInGame_Hammer, 1)}},
        {"diamonds added up, coins left out",
         {Level({R(ResType::Money, I::ItemPreGame_Rainbow, 10), R(ResType::Coin, I::ItemPreGame_Rainbow, 500)}),
          Level({R(ResType::Money, I::ItemPreGame_Rainbow, 15)})},
         {R(ResType::Money, I::ItemPreGame_Rainbow, 25)}},
        {"items merged by first appearance, counts and time limits added",
         {Level({R(ResType::Item, I::ItemPreGame_Bomb, 1), R(ResType::Item, I::Item_InfiniteHeart, 1, 30)}),
          Level({R(ResType::Item, I::Item_InfiniteHeart, 1, 60), R(ResType::Item, I::ItemPreGame_Bomb, 2)})},
         {R(ResType::Money, I::ItemPreGame_Rainbow, 0), R(ResType::Item, I::ItemPreGame_Bomb, 3), R(ResType::Item, I::Item_InfiniteHeart, 2, 90)}},
    };
    for (const Case& c : cases) {
        BattlePassConfig config;
        config.paidRewards = c.paid;
        EXPECT_EQ(UIBattlePassTicket::MergePaidRewards(config), c.shown) << c.name;
    }
}

class BattlePassTicketWindow : public testing::WindowWorld {
protected:
    BattlePassTicketWindow() {
        testing::StartApp(host);
        QuilloraPlugin::RuntimeInit();
        LocalUser::Current() = LocalUser{};
        auto owned = std::make_unique<testsupport::ScriptedFlags>();
        // The raw pointer is taken before the ownership moves to CloudFlag, so tests can still
        // change flags. It is good only until SetInstance replaces the object.
        flags = owned.get();
        CloudFlag::SetInstance(std::move(owned));
        using Item = PurchaseSetting::PurchaseItem;
        using Kind = PurchaseSetting::PurchaseItemType;
        // A shop item points to its price through its purchase code: item 9 has code 2 and costs
        // US$4.99, item 18 has code 18 and costs US$3.99. The differing codes of item 9 show up a
        // lookup by the wrong number.
        catalogue.GooglePlay = {Item{2, "tn.gems.mid", "Gems_M", "US$4.99", 4.99f, Kind::Consumable},
                                Item{18, "tn.pass", "Pass", "US$3.99", 3.99f, Kind::Consumable}};
        PurchaseSetting::ShopItem nine, eighteen;
        nine.shopItemId = 9;
        nine.purchaseCode = 2;
        eighteen.shopItemId = 18;
        eighteen.purchaseCode = 18;
        catalogue.ShopItems = {nine, eighteen};
        // The lookup below captures nothing, so it reaches this fixture's catalogue through a
        // static pointer.
        s_catalogue = &catalogue;
        SettingParts::SetLookup([](std::type_index part) -> void* {
            return part == std::type_index(typeid(PurchaseSetting)) ? s_catalogue : nullptr;
        });
        pass = std::make_unique<BattlePassManager>();
        pass->Config.emplace();
        // The hammer stands in the first and third level, so the summary has something to merge,
        // and the coins in between must leave no gap.
        pass->Config->paidRewards = {Level({R(ResType::Item, GameItem::ItemInGame_Hammer, 1)}),
                                     Level({R(ResType::Coin, GameItem::ItemPreGame_Rainbow, 300)}),
                                     Level({R(ResType::Item, GameItem::ItemPreGame_Bomb, 2), R(ResType::Item, GameItem::ItemInGame_Hammer, 2)})};
    }
    ~BattlePassTicketWindow() override {
        pass.reset();
        // The lookup would otherwise go on handing out the address of a catalogue that dies with
        // this fixture.
        SettingParts::SetLookup(nullptr);
        CloudFlag::SetInstance(nullptr);
        // The total is static, so a value left here would choose the shop item in a later test.
        PurchaseManager::TotalPurchase = 0;
        QuilloraPlugin::Reset();
    }
    // A missing label gives a text that no price equals, so the test fails with a readable message
    // instead of reading through null.
    static std::string TextOf(UIWindow& window, std::string_view name) {
        platform::Text* text = UIWindow::GetChildComponent<platform::Text>(name, window.transform.get());
        return text ? text->text() : std::string("(none)");
    }
    // The summary rows that stand in the window now, in order.
    static std::vector<std::string> Rows(UIWindow& window) {
        std::vector<std::string> rows;
        platform::Transform* content = UIWindow::Find("Content", window.transform.get());
        if (!content) return rows;
        for (size_t i = 0; i < content->childCount(); ++i) {
            platform::SceneObject& child = content->getChild(i).gameObject();
            // A row cleared at a reopening can still be listed among the children although it is
            // destroyed, and a hidden one is not seen by the player; counting either would report
            // rows that are not on show.
            if (child.isDestroyed() || !child.activeSelf()) continue;
            platform::Text* count = UIWindow::GetChildComponent<platform::Text>("RewardCount", &child.transform());
            rows.push_back(child.name() + " " + (count ? count->text() : std::string("(none)")));
        }
        return rows;
    }
    UIBattlePassTicket* Open() {
        UIBattlePassTicket* window = manager->Pop<UIBattlePassTicket>();
        Step(8, 0.25f);
        return window;
    }

    testsupport::ScriptedFlags* flags = nullptr;
    PurchaseSetting catalogue;
    std::unique_ptr<BattlePassManager> pass;
    static inline PurchaseSetting* s_catalogue = nullptr;
};

TEST_F(BattlePassTicketWindow, ShowsThePriceOfTheItemThatIsBought) {
    struct Case {
        double total;
        int flag;
        std::string price;
    };
    // With the flag at 1, a total of 1 gives item 18 and a total of 4.99 gives item 9. With the
    // flag at 0 even a total of 10 stays with item 18.
    for (const Case& c : {Case{1, 1, "US$3.99"}, Case{4.99, 1, "US$4.99"}, Case{10, 0, "US$3.99"}}) {
        PurchaseManager::TotalPurchase = c.total;
        flags->ints["BattlePassPurchaseABTest"] = c.flag;
        UIBattlePassTicket* window = Open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(TextOf(*window, "TextReal"), c.price) << c.total << " flag " << c.flag;
        // The struck price is worked out here from the item the pass reports, with 0.3333 for item
        // 9 and 0.1666 for item 18, so it must belong to the same item as the real price.
        EXPECT_EQ(TextOf(*window, "TextFake"),
                  PurchaseManager::GetStoreBeforeDiscountString(pass->GetShopItem()->purchaseCode, pass->GetShopItemId() == 9 ? 0.3333f : 0.1666f));
        // The window is closed before the next case, since the price is to be read at a new
        // opening with the new total and flag.
        manager->ClosePop();
        Step(8, 0.25f);
    }
}

TEST_F(BattlePassTicketWindow, OpeningTwiceShowsEachMergedRewardOnce) {
    // Diamonds come first with 0, as no level pays them; then the hammers, 1 + 2 = 3, and the 2
    // bombs. The 300 coins have no row, and the row numbers run on without them.
    const std::vector<std::string> expected = {"RewardObj1 x0", "RewardObj2 x3", "RewardObj3 x2"};
    UIBattlePassTicket* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Rows(*window), expected);
    manager->ClosePop();
    Step(8, 0.25f);
    window = Open();
    // Rows left over from the first opening would make this list longer than three.
    EXPECT_EQ(Rows(*window), expected);
}

}  // namespace
}  // namespace tovanest
