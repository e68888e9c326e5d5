#pragma once

// The home's reward windows on their own templates over the shipped game data: a started app on
// a local clock the test sets, the switches of the shipped settings, scripted remote flags, the
// stored countdowns, the inventory and the reward manager (its reveal counted, not drawn), and the
// settings parts the test hands in.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>

#include "framework/app/App.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/data/SettingParts.h"
#include "framework/data/SettingValues.h"
#include "framework/services/CloudFlag.h"
#include "framework/util/CountDownManager.h"
#include "home/app/TovanestSettingData.h"
#include "platform/anim/Animation.h"
#include "platform/device/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Clocks.h"
#include "platform/text/DateTime.h"
#include "player/GameRewardManager.h"
#include "player/GameUserItemManager.h"
#include "player/IRewardRevealWindow.h"
#include "player/LocalUser.h"
#include "tests/framework/AppTestSupport.h"
#include "tests/support/ScriptedFlags.h"
#include "tests/ui/WindowTestSupport.h"

namespace tovanest::testing {

// A reveal window that counts its openings.
class CountedReveal : public IRewardRevealWindow {
public:
    int opened = 0;
    IRewardRevealWindow& FlyBox(platform::Transform*) override { return *this; }
    IRewardRevealWindow& BoxId(int) override { return *this; }
    IRewardRevealWindow& BoxType(int) override { return *this; }
    IRewardRevealWindow& SetTitle(ETitle) override { return *this; }
    IRewardRevealWindow& SetItems(int, int, std::span<const int>) override { return *this; }
    IRewardRevealWindow& UseCollectElementIcon(bool) override { return *this; }
    IRewardRevealWindow& OnGetRewardComplete(std::function<void()>) override { return *this; }
    IRewardRevealWindow& RefreshResource(bool) override { return *this; }
    IRewardRevealWindow& DisableFly(bool) override { return *this; }
    void Open(UIWindowManager::WindowMode) override { ++opened; }
};

class EventWindowWorld : public WindowWorld {
protected:
    EventWindowWorld() : loader(StartApp(host)) {
        host.runtime().device().isEditor = true;
        TovanestSettingData::registerType();
        platform::Animation::registerType();
        EXPECT_TRUE(Load("datas/gamedatas"));
        auto scripted = std::make_unique<testsupport::ScriptedFlags>();
        flags = scripted.get();
        CloudFlag::SetInstance(std::move(scripted));
        countDowns = std::make_unique<CountDownManager>();
        countDowns->Load();
        items = std::make_unique<GameUserItemManager>();
        rewards = std::make_unique<GameRewardManager>();
        rewards->SetRevealWindow(&reveal);
        LocalUser::Current() = LocalUser{};
        // The settings object is made when first read, and puts its own parts in force then.
        EXPECT_NE(ModuleSwitch::Instance(), nullptr);
        s_parts = [this](std::type_index part) { return Part(part); };
        SettingParts::SetLookup([](std::type_index part) { return s_parts ? s_parts(part) : nullptr; });
        platform::Log::clear();
    }
    ~EventWindowWorld() override {
        SettingParts::SetLookup(nullptr);
        s_parts = nullptr;
        rewards.reset();
        items.reset();
        countDowns.reset();
        CloudFlag::SetInstance(nullptr);
        LocalUser::Current() = LocalUser{};
    }

    // The settings part of that type the test holds, or none.
    virtual void* Part(std::type_index part) {
        if (part == std::type_index(typeid(SettingValues))) return &values;
        return nullptr;
    }

    // The local clock reads `now`; with `newLogin`, the game is started again then (its login
    // day counted).
    void At(platform::DateTime now, bool newLogin = true) {
        host.runtime().clocks().setUtc(now);
        if (newLogin && App::Instance != nullptr) App::Instance->RefreshAppLanuchInfo();
    }

    static bool Logged(std::string_view text) {
        for (const auto& entry : platform::Log::entries()) {
            if (entry.text.find(text) != std::string::npos) return true;
        }
        return false;
    }
    static int Logs(std::string_view text) {
        int n = 0;
        for (const auto& entry : platform::Log::entries()) n += entry.text.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    // The window is on the screen and takes taps.
    static bool Shows(const UIWindow* window) {
        return window != nullptr && window->GetState() == UIWindowManager::UIWindowState::Show && !window->IsEventLocked();
    }
    // The object at `path` below the window is shown; each part of the path ("Day1/Collected")
    // is looked for below the one before it.
    static bool NodeShown(UIWindow& window, std::string_view path) {
        platform::Transform* node = window.transform.get();
        while (node != nullptr && !path.empty()) {
            const size_t slash = path.find('/');
            node = UIWindow::Find(path.substr(0, slash), node);
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        }
        return node != nullptr && node->gameObject().activeInHierarchy();
    }

    RecordingLoader& loader;
    testsupport::ScriptedFlags* flags = nullptr;
    std::unique_ptr<CountDownManager> countDowns;
    std::unique_ptr<GameUserItemManager> items;
    std::unique_ptr<GameRewardManager> rewards;
    CountedReveal reveal;
    SettingValues values;

private:
    static inline std::function<void*(std::type_index)> s_parts;
};

}  // namespace tovanest::testing
