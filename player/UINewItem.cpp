/*
 * Shows granted rewards in up to nine slots and ends the reveal once the player has collected
 * them. The builder calls fill in the request, Open shows the window, and OnPreShow lays out the
 * slots first and the box after them. With a box, the first tap makes the slots jump out and the
 * second collects; without one, the first tap collects. Collecting either flies the icons to the
 * home screen's displays or closes the window at once. SetItems must come before a show, or
 * nothing is laid out, and m_revealing lets FinishReveal complete once per Open.
 */
#include "player/UINewItem.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/util/GameObjectPool.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "player/ScreenStates.h"
#include "ui/animation/PresetPlayer.h"
#include "framework/app/AppExtensions.h"
#include "framework/services/GameAudioManager.h"
#include "framework/services/GameDebug.h"
#include "framework/data/LocalizationManager.h"
#include "framework/util/SafeCall.h"
#include "framework/util/Timer.h"
#include "framework/app/State.h"
#include "platform/anim/Animation.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/UiImage.h"
#include "player/EventRewardIcons.h"
#include "player/GameItemImages.h"
#include "player/GameRewardManager.h"
#include "player/IfWindowAlive.h"
#include "player/LocalUser.h"
#include "player/RewardFlight.h"
#include "ui/animation/AgileDB.h"
#include "ui/animation/AgileManager.h"
#include "ui/animation/Mode2Agile.h"
#include "ui/widgets/HomeHud.h"
#include "ui/widgets/PageView.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "UINewItem";

using P = platform::Vector2;
// Per count of filled slots (1 to 9): the positions without a box, then with a box.
const std::vector<P> kPlain[] = {
    {{0, -23}},
    {{-172, -23}, {172, -23}},
    {{-331, -123}, {0, 64}, {331, -123}},
    {{-331, -32}, {0, 277}, {331, -32}, {0, -231}},
    {{-325, -7}, {0, 190}, {325, -7}, {-200, -252}, {200, -252}},
    {{-325, 2}, {0, 199}, {325, 2}, {-325, -345}, {0, -170}, {325, -345}},
    {{-439, -32}, {-242, 135}, {0, 210}, {242, 135}, {439, -32}, {-128, -154}, {128, -154}},
    {{-439, -32}, {-242, 135}, {0, 210}, {242, 135}, {439, -32}, {-224, -189}, {0, -72}, {224, -189}},
    {{-439, -32}, {-242, 135}, {0, 210}, {242, 135}, {439, -32}, {-330, -260}, {-125, -90}, {125, -90}, {330, -260}},
};
// In both tables row n - 1 holds exactly n places. RefreshRewardPos reads one place per filled
// slot without checking the row's length, so a shorter row would be read past its end.
const std::vector<P> kBoxed[] = {
    {{0, 190}},
    {{-209, 106}, {209, 106}},
    {{-331, 6}, {0, 205}, {331, 6}},
    {{-331, -161}, {0, 19}, {331, -161}, {0, -238}},
    {{-325, 167}, {0, 364}, {325, 167}, {-200, -78}, {200, -78}},
    {{-325, 167}, {0, 364}, {325, 167}, {-325, -180}, {0, -5}, {325, -180}},
    {{-439, 22}, {-242, 185}, {0, 260}, {242, 185}, {439, 22}, {-128, -104}, {128, -104}},
    {{-439, 22}, {-242, 185}, {0, 260}, {242, 185}, {439, 22}, {-224, -139}, {0, -22}, {224, -139}},
    {{-439, 22}, {-242, 185}, {0, 260}, {242, 185}, {439, 22}, {-330, -210}, {-125, -40}, {125, -40}, {330, -210}},
};

// Takes a transform or a component alike, since both lead to their object, and skips null, so a
// layout that lacks a part still works.
template <class C>
void SetShown(C* part, bool shown) {
    if (part != nullptr) part->gameObject().setActive(shown);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Slots

void UINewItem::NewItemObj::Bind(platform::Transform& slot) {
    trans = &slot;
    m_normalImg = UIWindow::GetChildComponent<platform::UiImage>("Normal", &slot);
    m_infiniteImg = UIWindow::GetChildComponent<platform::UiImage>("Infinite", &slot);
    m_ceImg = UIWindow::GetChildComponent<platform::UiImage>("CollectElement", &slot);
    // The three labels share the name "Count", so each is looked up below its own image; a missing
    // image leaves its label null.
    auto count = [](platform::UiImage* image) -> platform::RichLabel* {
        return image ? UIWindow::GetChildComponent<platform::RichLabel>("Count", &image->gameObject().transform()) : nullptr;
    };
    m_normalText = count(m_normalImg.get());
    m_infiniteText = count(m_infiniteImg.get());
    m_ceText = count(m_ceImg.get());
}

// Shows one of the three looks and hides the other two. A null `shown` matches no image, so all
// the looks the slot has are hidden.
void UINewItem::NewItemObj::Look(platform::UiImage* shown, const std::string& sprite, const std::string& count) {
    const std::pair<platform::UiImage*, platform::RichLabel*> looks[] = {
        {m_normalImg.get(), m_normalText.get()}, {m_infiniteImg.get(), m_infiniteText.get()}, {m_ceImg.get(), m_ceText.get()}};
    for (const auto& [image, label] : looks) {
        if (image == nullptr) continue;
        image->gameObject().setActive(image == shown);
        if (image != shown) continue;
        AppExtensions::SetSprite(image, sprite);
        if (label != nullptr) label->setText(count);
    }
    // PlayFlyEffect hides the labels of a slot as its icon flies, and the slots are used again by
    // the next reveal, so the texts are switched on here each time.
    SetTextActive(true);
}

void UINewItem::NewItemObj::SetMoney(int n) { Look(m_normalImg.get(), "c_item_gems", "x" + std::to_string(n)); }
void UINewItem::NewItemObj::SetCoin(int n) { Look(m_normalImg.get(), "c_coin_1", "x" + std::to_string(n)); }
void UINewItem::NewItemObj::SetItem(const CommonReward& reward) {
    platform::UiImage* look = GameItemImages::IsInfiniteItem(reward.gameItem) ? m_infiniteImg.get() : m_normalImg.get();
    Look(look, reward.GetIconStr(false), reward.GetCountStr());
}
void UINewItem::NewItemObj::SetMoneyCollectElement(int n) {
    Look(m_ceImg.get(), EventRewardIcons::GetMoneyIcon(n), "x" + std::to_string(n));
}
void UINewItem::NewItemObj::SetItemCollectElement(const CommonReward& reward) {
    Look(m_ceImg.get(), EventRewardIcons::GetRewardIcon(reward), reward.GetCountStr());
}
// The slot's transform is null when OnCreate found no template to copy, so the setters check it
// and do nothing then.
void UINewItem::NewItemObj::SetActive(bool active) {
    if (platform::Transform* slot = trans.get()) slot->gameObject().setActive(active);
}
void UINewItem::NewItemObj::SetTextActive(bool active) {
    for (platform::RichLabel* label : {m_normalText.get(), m_infiniteText.get(), m_ceText.get()}) SetShown(label, active);
}
void UINewItem::NewItemObj::SetPosition(float x, float y, float z) {
    if (platform::Transform* slot = trans.get()) slot->setLocalPosition({x, y, z});
}

// The span looks into the static tables and stays valid after the call. A count outside 1 to 9
// gives an empty span, which a layout with no filled slot never reads.
std::span<const platform::Vector2> UINewItem::SlotPositions(int count, bool withBox) {
    if (count < 1 || count > kSlotCount) return {};
    const std::vector<P>& row = (withBox ? kBoxed : kPlain)[count - 1];
    return {row.data(), row.size()};
}

// ---------------------------------------------------------------------------------------------
// Builder

IRewardRevealWindow& UINewItem::FlyBox(platform::Transform* fromBox) {
    m_flyBoxTrans = fromBox;
    return *this;
}
// An id above 0 also switches the window to box mode; 0 or less means plain rewards.
// PlayRewardsAnimation clears the mode once the box is opened, so it must be set again for the
// next box.
IRewardRevealWindow& UINewItem::BoxId(int id) {
    m_boxId = id;
    m_isFromBox = id > 0;
    return *this;
}
IRewardRevealWindow& UINewItem::BoxType(int type) {
    boxType = type;
    return *this;
}
IRewardRevealWindow& UINewItem::SetTitle(ETitle title) {
    m_title = title;
    return *this;
}
// The position in `items` is the GameItem number and the value is its amount: {0, 0, 3} gives
// three of item 2. The list is copied, and clearing m_laidOut lets RefreshRewardPos accept the new
// data.
IRewardRevealWindow& UINewItem::SetItems(int coins, int moneys, std::span<const int> items) {
    rewardData = RewardData{coins, moneys, std::vector<int>(items.begin(), items.end()), true};
    m_laidOut = false;
    return *this;
}
IRewardRevealWindow& UINewItem::UseCollectElementIcon(bool use) {
    m_useCollectElementIcon = use;
    return *this;
}
IRewardRevealWindow& UINewItem::OnGetRewardComplete(std::function<void()> action) {
    m_onGetRewardComplete = std::move(action);
    return *this;
}
IRewardRevealWindow& UINewItem::RefreshResource(bool refresh) {
    m_refreshRes = refresh;
    return *this;
}
IRewardRevealWindow& UINewItem::DisableFly(bool disable) {
    m_disableFly = disable;
    return *this;
}
// The default name is kept as an empty text, because PlayFlyEffect then picks one preset for items
// and another for diamonds; a name of its own is used for both.
IRewardRevealWindow& UINewItem::RewardAgile(const std::string& agileName) {
    m_rewardAgile = agileName == GameRewardManager::kDefaultRewardAgile ? std::string() : agileName;
    return *this;
}

void UINewItem::Open(UIWindowManager::WindowMode mode) {
    tovanest::State* state = App::Instance ? App::Instance->CurentState() : nullptr;
    if (!state) return;
    // Set before the window is shown, so that a reveal that ends during the call is still
    // completed. Without a current state the method has already returned, and the completion is
    // not run; an unknown mode takes the flag back.
    m_revealing = true;
    switch (mode) {
        case UIWindowManager::WindowMode::Pop: state->UI.Pop<UINewItem>(this); break;
        case UIWindowManager::WindowMode::PopSub: state->UI.PopSub<UINewItem>(); break;
        case UIWindowManager::WindowMode::Normal: state->UI.Show<UINewItem>(); break;
        default: m_revealing = false; break;
    }
}

// ---------------------------------------------------------------------------------------------
// Life

void UINewItem::OnCreate() {
    getBtn = GetChildComponent<platform::Button>("Board");
    itemBoard = Find("Items", transform.get());
    platform::Transform* slotTemplate = Find("ItemObj", transform.get());
    if (slotTemplate != nullptr && itemBoard) {
        // Only the copies are bound as slots; the template itself stays hidden. When the template
        // or the board is missing, the slots stay unbound and their setters do nothing.
        slotTemplate->gameObject().setActive(false);
        for (NewItemObj& slot : m_items) {
            platform::SceneObject& copy = platform::Scene::instantiate(slotTemplate->gameObject(), itemBoard.get());
            slot.Bind(copy.transform());
        }
    }
    tapToContinue = GetChildComponent<platform::RichLabel>("ClaimText");
    m_mask = Find("Mask", transform.get());
    m_box = Find("Box", transform.get());
    m_boxClose = GetChildComponent<platform::UiImage>("Box_Close");
    m_boxOpen1 = GetChildComponent<platform::UiImage>("Box_Open1");
    m_boxOpen2 = GetChildComponent<platform::UiImage>("Box_Open2");
    m_boxOpen3 = GetChildComponent<platform::UiImage>("Box_Open3");
    m_flyBox = Find("FlyBox", transform.get());
    m_flyBoxIcon = GetChildComponent<platform::UiImage>("FlyBoxIcon");
    m_flyBoxOpen = GetChildComponent<platform::UiImage>("FlyBoxOpen");
    m_flyBoxTop = GetChildComponent<platform::UiImage>("FlyBoxTop");
    Title = GetChildComponent<platform::UiImage>("Title");
    idleEffect = Find("UIEffect_NewItem_Idle", transform.get());
    if (platform::Transform* root = Find("BoxRoot", transform.get())) m_boxAnim = root->gameObject().getComponent<platform::Animation>();
    if (m_box) m_boxIdleEffect = Find("UIEffect_NewItem_BoxIdle", m_box.get());
    if (m_flyBox) m_flyBoxIdleEffect = Find("UIEffect_NewItem_FlyBoxIdle", m_flyBox.get());
    // One button serves both taps; PlayRewardsAnimation tells them apart by m_isFromBox.
    AddClickEvent(getBtn.get(), [this] { PlayRewardsAnimation(); });
}

// A missing animation or clip is skipped without a log, so callers need not know which clips a box
// has.
void UINewItem::PlayBoxClip(const char* clip) {
    platform::Animation* anim = m_boxAnim.get();
    if (anim == nullptr || anim->getClip(clip) == nullptr) return;
    anim->play(clip);
}

void UINewItem::RefreshRewardPos() {
    // Each SetItems allows one layout. A second show without it, or one after FinishReveal has
    // withdrawn the data, logs that SetItems must be called first and leaves the slots as they
    // were.
    if (m_laidOut || !rewardData.available) {
        GameDebug::LogError(kTag, "需要先调用SetItems方法");
        return;
    }
    GameAudioManager::PlaySound("sound_packagepop");
    itemTypeArr.clear();
    int filled = 0;
    int dropped = 0;
    // Hands out the slots in order and, past the ninth, only counts what finds no place. The kind
    // pushed to itemTypeArr after each filled slot keeps entry i matched to slot i, which
    // PlayFlyEffect relies on. With 5 diamonds, 100 coins and items {0, 2}, slot 0 is Money, slot
    // 1 is Coin and slot 2 holds two of item 1.
    auto next = [&]() -> NewItemObj* {
        if (filled < kSlotCount) return &m_items[static_cast<size_t>(filled++)];
        ++dropped;
        return nullptr;
    };
    if (rewardData.moneys >= 1) {
        if (NewItemObj* slot = next()) {
            if (m_useCollectElementIcon) slot->SetMoneyCollectElement(rewardData.moneys);
            else slot->SetMoney(rewardData.moneys);
            itemTypeArr.push_back(ResType::Money);
        }
    }
    if (rewardData.coins > 0) {
        if (NewItemObj* slot = next()) {
            slot->SetCoin(rewardData.coins);
            itemTypeArr.push_back(ResType::Coin);
        }
    }
    for (size_t i = 0; i < rewardData.items.size(); ++i) {
        const int amount = rewardData.items[i];
        // An amount of 0 or less means the item is not part of the reward, so it takes no slot and
        // does not count as dropped.
        if (amount <= 0) continue;
        NewItemObj* slot = next();
        if (slot == nullptr) continue;
        CommonReward reward;
        reward.type = ResType::Item;
        reward.gameItem = static_cast<GameItem>(i);
        // For an infinite item the amount is a time limit and not a number of pieces, so it goes
        // to the other field of the reward.
        if (GameItemImages::IsInfiniteItem(reward.gameItem)) reward.timeLimit = amount;
        else reward.count = amount;
        // Items that come out of a box keep their normal or infinite look even when
        // collect-element icons are asked for.
        if (m_useCollectElementIcon && !m_isFromBox) slot->SetItemCollectElement(reward);
        else slot->SetItem(reward);
        // Heart items get a kind of their own because they fly to the heart display, with their
        // own sound and a heart event on landing.
        const bool heart = reward.gameItem == GameItem::Item_AddOneHeart || reward.gameItem == GameItem::Item_InfiniteHeart;
        itemTypeArr.push_back(heart ? ResType::MaxHeart : ResType::Item);
    }
    if (dropped > 0) {
        // The window has nine slots: the rest are granted all the same, only not shown.
        GameDebug::LogError(kTag, std::to_string(filled + dropped) + " reward kinds for " + std::to_string(kSlotCount) +
                                      " slots: " + std::to_string(dropped) + " are not shown");
    }
    m_totalGetCount = filled;
    const std::span<const platform::Vector2> places = SlotPositions(filled, m_isFromBox);
    // All nine slots are visited, so slots left over from an earlier, larger reveal are hidden.
    for (int i = 0; i < kSlotCount; ++i) {
        NewItemObj& slot = m_items[static_cast<size_t>(i)];
        slot.SetActive(i < filled);
        if (i < filled) slot.SetPosition(places[static_cast<size_t>(i)].x, places[static_cast<size_t>(i)].y, 0.0f);
    }
    m_laidOut = true;
}

void UINewItem::RefreshBox() {
    if (!m_isFromBox) {
        SetShown(m_box.get(), false);
        SetShown(m_flyBox.get(), false);
        SetShown(tapToContinue.get(), true);
        return;
    }
    // The slots already have their places but stay hidden until the tap opens the box; their
    // flight shows them as they leave it.
    for (int i = 0; i < m_totalGetCount; ++i) m_items[static_cast<size_t>(i)].SetActive(false);
    // The box id and a suffix make up the sprite names: id 3 gives "c_gift_3_close",
    // "c_gift_3_open1" and so on. Box type 0 uses the four frames of Box, any other type the three
    // parts of FlyBox.
    const std::string gift = "c_gift_" + std::to_string(m_boxId);
    if (boxType == 0) {
        SetShown(m_box.get(), true);
        SetShown(m_flyBox.get(), false);
        const std::pair<platform::UiImage*, const char*> frames[] = {
            {m_boxClose.get(), "_close"}, {m_boxOpen1.get(), "_open1"}, {m_boxOpen2.get(), "_open2"}, {m_boxOpen3.get(), "_open3"}};
        for (const auto& [image, suffix] : frames) {
            if (image != nullptr) AppExtensions::SetSprite(image, gift + suffix);
        }
    } else {
        SetShown(m_flyBox.get(), true);
        SetShown(m_box.get(), false);
        const std::pair<platform::UiImage*, const char*> parts[] = {
            {m_flyBoxIcon.get(), "_close"}, {m_flyBoxOpen.get(), "_openbox"}, {m_flyBoxTop.get(), "_opentop"}};
        for (const auto& [image, suffix] : parts) {
            if (image != nullptr) AppExtensions::SetSprite(image, gift + suffix);
        }
        PlayBoxClip("AniUINewItem_BoxClose");
    }
    // Without a start object there is no flight to wait for, so the prompt is shown at once and
    // the window is not locked.
    if (!m_flyBoxTrans) {
        SetShown(tapToContinue.get(), true);
        PlayBoxClip("AniUINewItem_BoxClose");
        PlayBoxClip("AniUINewItem_BoxCloseIdle");
        return;
    }
    // The box flies in from its start object; the window takes no tap until it has landed.
    LockEvent();
    // Tells OnShowOver to lock the window again if the show ends while the box is still on its
    // way.
    m_isBoxFlying = true;
    SetShown(tapToContinue.get(), false);
    auto landed = IfWindowAlive(*this, [this] {
        m_isBoxFlying = false;
        UnLockEvent();
        SetShown(tapToContinue.get(), true);
        Timer::AddDelayFunc(0.5f, IfWindowAlive(*this, [this] { PlayBoxClip("AniUINewItem_BoxCloseIdle"); }));
    });
    platform::UiImage* icon = m_flyBoxIcon.get();
    const AgileDB* db = AgileDB::Instance();
    // The lock is released only in `landed`, so it must also run when there is no icon or the
    // loaded data lacks the preset; otherwise the window would take no more taps. A missing
    // database is not taken as a missing preset.
    if (icon == nullptr || (db != nullptr && db->GetAgile("UI_BoxFly") == nullptr)) {
        if (icon != nullptr) GameDebug::LogError(kTag, "missing animation preset UI_BoxFly");
        landed();
        return;
    }
    platform::Transform& from = *m_flyBoxTrans;
    platform::Transform& to = icon->gameObject().transform();
    AgileManager::Mode2Agile* fly = AgileManager::Mode2("UI_BoxFly", &icon->gameObject());
    // The icon is both what moves and where it lands: its own position is read as the target
    // before the flight starts. It grows or shrinks from the start object's scale to 1.
    fly->ScaleFromTo(from.localScale(), {1.0f, 1.0f, 1.0f})->MoveFromTo(from.position(), to.position());
    fly->OnAllComplete(std::move(landed));
    fly->Play();
}

void UINewItem::SetTitleImage() {
    platform::UiImage* title = Title.get();
    if (title == nullptr) return;
    const char* sprite = m_title == ETitle::Reward ? "c_reward" : m_title == ETitle::VipPrivilege ? "c_vipprivilege" : "c_congratulations";
    AppExtensions::SetSprite(title, sprite);
    // Comes after the sprite is set, so that the image takes the size of the new title and not of
    // the one before.
    title->setNativeSize();
}

void UINewItem::OnPreShow() {
    // The order matters here. The box atlas is loaded before RefreshBox sets the gift sprites, and
    // the slots are laid out before RefreshBox because it hides the first m_totalGetCount of them;
    // the other way round the rewards would show while the box is still closed.
    if (m_isFromBox) GameBundleManager::LoadBundleSpriteAtlas("ui/ui_giftboxes");
    RefreshRewardPos();
    RefreshBox();
    GameAudioManager::PlaySound("sound_show_reward");
    if (platform::RichLabel* prompt = tapToContinue.get()) {
        prompt->setText(LocalizationManager::GetLocalizationStr(m_isFromBox ? "UINewItem_OpenBox" : "UINewItem_GetReward"));
    }
    SetTitleImage();
    SetShown(idleEffect.get(), !m_isFromBox);
    SetShown(m_boxIdleEffect.get(), false);
    SetShown(m_flyBoxIdleEffect.get(), false);
}

void UINewItem::OnShowOver() {
    if (m_isBoxFlying) LockEvent();
}

void UINewItem::PlayRewardsAnimation() {
    if (m_isFromBox) {
        // The box opens; the slots come out of it, and the next tap collects.
        LockEvent();
        PlayBoxClip("AniUINewItem_BoxOpen");
        // Each slot jumps out of the box to its place; the last to land opens the window again.
        platform::UiImage* boxImage = boxType == 0 ? m_boxClose.get() : m_flyBoxIcon.get();
        // The jump starts at the closed image of the box type in use, or at the world origin when
        // that image is missing.
        const platform::Vector3 from = boxImage != nullptr ? boxImage->gameObject().transform().position() : platform::Vector3{};
        auto opened = IfWindowAlive(*this, [this] {
            UnLockEvent();
            SetShown(boxType == 0 ? m_boxIdleEffect.get() : m_flyBoxIdleEffect.get(), true);
            PlayBoxClip("AniUINewItem_BoxOpenIdle");
        });
        // With no slot to land nothing else would call `opened`, and the window would stay locked.
        if (m_totalGetCount == 0) opened();
        for (int i = 0; i < m_totalGetCount; ++i) {
            NewItemObj& slot = m_items[static_cast<size_t>(i)];
            platform::Transform* place = slot.trans.get();
            if (place == nullptr) continue;
            const bool last = i == m_totalGetCount - 1;
            // The slot's present position is read as the target before the flight moves it. If the
            // preset is missing, Fly runs both callbacks at once, so the slot still shows and the
            // last one still unlocks the window.
            RewardFlight::Fly("Reward_Jump_Parent", &place->gameObject(), from, place->position(), 0.2f, [&slot] { slot.SetActive(true); },
                              [last, opened] {
                if (last) opened();
            });
        }
        // From here on the window acts as one without a box, so the next tap takes the collecting
        // path below.
        m_isFromBox = false;
        if (platform::RichLabel* prompt = tapToContinue.get()) prompt->setText(LocalizationManager::GetLocalizationStr("UINewItem_GetReward"));
        m_useCollectElementIcon = false;
        return;
    }
    SetShown(tapToContinue.get(), false);
    if (CanFlyHome()) {
        HomeHud::Show();
        PlayFlyEffect();
        // Can be cleared while icons are still in the air, because PlayFlyEffect has taken copies
        // of the kinds and of the icon flag.
        itemTypeArr.clear();
        m_useCollectElementIcon = false;
        return;
    }
    itemTypeArr.clear();
    m_useCollectElementIcon = false;
    // Closed first: the completion may open the next pop-up.
    CloseWindow();
    FinishReveal();
}

// The icons can fly only when their targets are in view: the home screen on its main page, with
// this window opened as a pop-up and no other pop-up current. Having no current pop-up at all is
// accepted too.
bool UINewItem::CanFlyHome() const {
    const tovanest::State* state = App::Instance ? App::Instance->CurentState() : nullptr;
    if (!ScreenStates::IsHome(state) || m_disableFly || ShowMode != UIWindowManager::WindowMode::Pop) return false;
    const UIWindowManager* windows = UIWindowManager::Instance;
    const UIWindow* pop = windows ? windows->CurrentPop() : nullptr;
    if (pop != nullptr && pop != this) return false;
    const PageView* pages = HomeHud::GetPageView();
    return pages != nullptr && pages->curIndex == kMainPage;
}

void UINewItem::PlayFlyEffect() {
    if (platform::Transform* mask = m_mask.get()) PresetPlayer::Play("UINewItem_MaskAlpha", &mask->gameObject());
    // The flights in play and whether any of them is an item: the window closes as the last one
    // leaves, and the reveal ends as the last slot's last icon lands.
    struct Flights {
        int toLeave = 0;
        bool itemFlew = false;
    };
    auto flights = std::make_shared<Flights>();
    const int last = m_totalGetCount - 1;
    const std::vector<ResType> kinds = itemTypeArr;
    const bool collectIcons = m_useCollectElementIcon;
    // The amount for the coin animation comes from the reward manager when there is one, and only
    // otherwise from the data of this window.
    const int coins = GameRewardManager::Instance ? GameRewardManager::Instance->GetCoins() : rewardData.coins;
    const int moneys = rewardData.moneys;
    const bool refresh = m_refreshRes;
    const std::string itemPreset = m_rewardAgile.empty() ? std::string("ItemFly") : m_rewardAgile;
    const std::string diamondPreset = m_rewardAgile.empty() ? std::string("ItemFly_Diamond1") : m_rewardAgile;
    auto leave = IfWindowAlive(*this, [this, flights] {
        if (--flights->toLeave == 0) CloseWindow();
    });
    auto finish = IfWindowAlive(*this, [this, flights] {
        // Not there yet: the hit effect "UIEffect_HUDButton_Hit" on the home screen's play button
        // after items flew in.
        FinishReveal();
    });
    // The flights are gathered first and started after the loop, so that toLeave holds the full
    // count before the first one leaves. With three item slots and a missing preset, each flight
    // leaves as soon as it is started; started inside the loop, the first would bring the count
    // from 1 to 0 and close the window before the others were set up.
    std::vector<std::function<void()>> starts;
    for (int i = 0; i <= last && i < static_cast<int>(kinds.size()); ++i) {
        NewItemObj& slot = m_items[static_cast<size_t>(i)];
        platform::Transform* slotTrans = slot.trans.get();
        if (slotTrans == nullptr || !slotTrans->gameObject().activeSelf()) continue;
        const ResType kind = kinds[static_cast<size_t>(i)];
        const bool lastSlot = i == last;
        if (kind != ResType::Money) {
            // Coins are the default case: they go to the coin display and have no sound on
            // leaving.
            platform::Vector3 to = HomeHud::CoinPos();
            const char* sound = nullptr;
            if (kind == ResType::Item) {
                to = HomeHud::ItemPos();
                sound = "sound_getreward";
                flights->itemFlew = true;
            } else if (kind == ResType::MaxHeart) {
                to = HomeHud::HeartPos();
                sound = "sound_getheart";
            }
            // A copy flies while the slot stays in its place and is hidden as the copy leaves. The
            // copy is made before the slot's labels are switched off, so it still has its count
            // for the case where that is kept.
            platform::SceneObject& copy = platform::Scene::instantiate(slotTrans->gameObject(), slotTrans->parent());
            const bool keepCount = collectIcons && kind != ResType::Coin;
            slot.SetTextActive(false);
            if (!keepCount) {
                for (platform::RichLabel* label : copy.getComponentsInChildren<platform::RichLabel>()) label->gameObject().setActive(false);
            }
            // The copy waits hidden; RewardFlight shows it when it leaves.
            copy.setActive(false);
            ++flights->toLeave;
            platform::Ref<platform::SceneObject> flying(&copy);
            const platform::Vector3 from = slotTrans->position();
            starts.push_back([=, this, &slot] {
                RewardFlight::Fly(itemPreset.c_str(), flying.get(), from, to, 0.0f,
                                  [&slot, sound, leave] {
                                      slot.SetActive(false);
                                      if (sound != nullptr) GameAudioManager::PlaySound(sound);
                                      leave();
                                  },
                                  [=] {
                                      GameAudioManager::PlaySound("sound_collect");
                                      if (kind == ResType::Coin && refresh) LocalUser::RefreshAddCoin(coins);
                                      if (kind == ResType::MaxHeart) MessageCenter::Instance().SendMessage(MessageName::ON_HEART_CHANGE);
                                      if (lastSlot) finish();
                                      // The copy was made for this flight alone, so it is
                                      // destroyed on landing; the reference is asked again because
                                      // the object may be gone by then.
                                      if (platform::SceneObject* done = flying.get()) platform::Scene::destroy(*done);
                                  });
            });
            continue;
        }
        // Diamonds: the pooled diamond effect in the slot's place, each of its icons flying on its own.
        slot.SetTextActive(false);
        platform::SceneObject* effect = GameObjectPool::Instance().CreatePrefab("Effect_Diamond5", slotTrans->parent());
        // Without the effect the diamonds count as one departure with no flight: the slot hides,
        // the whole amount is sent at once, and the reveal can still end here.
        if (effect == nullptr) {
            ++flights->toLeave;
            starts.push_back([=, &slot] {
                slot.SetActive(false);
                leave();
                if (refresh) LocalUser::RefreshAddMoney(moneys);
                if (lastSlot) finish();
            });
            continue;
        }
        effect->transform().setLocalPosition(slotTrans->localPosition());
        effect->transform().setLocalScale({1.0f, 1.0f, 1.0f});
        slot.SetActive(false);
        std::vector<platform::UiImage*> icons = effect->getComponentsInChildren<platform::UiImage>();
        const int count = static_cast<int>(icons.size());
        // The division drops the remainder: 23 diamonds on 5 icons animate 4 each, 20 in all.
        // FinishReveal's event with 0 then asks for a plain redraw.
        const int share = count > 0 ? moneys / count : moneys;
        flights->toLeave += count;
        for (int k = 0; k < count; ++k) {
            platform::UiImage* icon = icons[static_cast<size_t>(k)];
            AppExtensions::SetSprite(icon, "c_diamond_1");
            platform::Ref<platform::SceneObject> flying(&icon->gameObject());
            const platform::Vector3 from = icon->gameObject().transform().position();
            // Diamonds take slot 0 when there are any, so their slot is the last one only when
            // they are the sole reward. The last icon also starts last: with 5 icons the delays
            // run from 0 to 0.2 seconds.
            const bool lastIcon = lastSlot && k == count - 1;
            starts.push_back([=] {
                RewardFlight::Fly(diamondPreset.c_str(), flying.get(), from, HomeHud::MoneyPos(), 0.05f * static_cast<float>(k),
                                  [flying, leave] {
                                      if (platform::SceneObject* o = flying.get()) o->setActive(false);
                                      leave();
                                  },
                                  [=] {
                                      if (refresh) LocalUser::RefreshAddMoney(share);
                                      if (lastIcon) finish();
                                  });
            });
        }
    }
    // With no flight there is no callback to close the window or end the reveal, so both are done
    // here.
    if (starts.empty()) {
        CloseWindow();
        FinishReveal();
        return;
    }
    for (auto& start : starts) start();
}

// Reached from the last landing, from a collecting tap without flights, and from OnHideOver and
// OnDestroy; whichever comes first ends the reveal. The flag is cleared before anything is called,
// so a call that comes back here, or a later one, does nothing. The completion runs last, when the
// manager has been told and the currency displays have had their redraw events.
void UINewItem::FinishReveal() {
    if (!m_revealing) return;
    m_revealing = false;
    rewardData.available = false;
    if (GameRewardManager::Instance) GameRewardManager::Instance->Finished();
    if (m_refreshRes) {
        LocalUser::RefreshAddCoin(0);
        LocalUser::RefreshAddMoney(0);
    }
    SafeCall::Call(m_onGetRewardComplete);
}

void UINewItem::CloseWindow() {
    UIWindowManager* windows = UIWindowManager::Instance;
    if (windows == nullptr) return;
    // A pop-up is closed only while it is the current one, since ClosePop names no window and
    // would otherwise close another.
    if (ShowMode == UIWindowManager::WindowMode::Normal) windows->Hide(this);
    else if (windows->CurrentPop() == this) windows->ClosePop();
}

void UINewItem::OnPreHide() {
    SetShown(idleEffect.get(), false);
    SetShown(m_boxIdleEffect.get(), false);
    SetShown(m_flyBoxIdleEffect.get(), false);
    PlayBoxClip("AniUINewItem_BoxHide");
}

void UINewItem::OnHideOver() {
    // The window object may be shown again, so a title set for this reveal must not carry over to
    // the next.
    m_title = ETitle::Default;
    // Ends the reveal of a window that was hidden without being collected; after a normal end it
    // does nothing.
    FinishReveal();
}

// The last chance to complete: a window destroyed during a reveal still tells the manager and runs
// the completion.
void UINewItem::OnDestroy() { FinishReveal(); }

platform::Vector2 UINewItem::GetRewardPos(bool isBox) {
    platform::Transform* root = transform.get();
    if (root == nullptr) return {};
    const platform::Vector3 scale = root->localScale();
    // The root is set to full size while the position is read, so the result does not depend on a
    // scale the window has at that moment; the old scale is put back before returning.
    root->setLocalScale({1.0f, 1.0f, 1.0f});
    platform::Vector3 at{};
    if (isBox) {
        if (platform::Transform* box = m_box.get()) at = box->position();
    } else if (platform::Transform* first = m_items[0].trans.get()) {
        // The first slot is moved to the place of a single plain reward, (0, -23), and stays there
        // until the next layout. If the box or slot is missing, the result is (0, 0).
        const platform::Vector2 place = SlotPositions(1, false)[0];
        first->setLocalPosition({place.x, place.y, 0.0f});
        at = first->position();
    }
    root->setLocalScale(scale);
    return {at.x, at.y};
}

}  // namespace tovanest
