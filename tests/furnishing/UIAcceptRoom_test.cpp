// The new-room ceremony on the game's start scene, started as the app starts it: a player past
// the first level who has built nothing comes home to the ceremony (open, effect, circle, accept,
// stamp, closed), which marks the room as shown once and for all; the build screen's task button
// shows the short task view over the build screen; a missing preset never leaves the window up.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "framework/app/App.h"
#include "framework/app/State.h"
#include "home/app/TovanesteApp.h"
#include "furnishing/RoomOrderConfig.h"
#include "furnishing/UIAcceptRoom.h"
#include "furnishing/UIBuild.h"
#include "home/HudManager.h"
#include "home/MapState.h"
#include "home/StartState.h"
#include "home/UILogin.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/input/KeyCode.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Sprite.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "tests/app/StartSceneWorld.h"
#include "tests/furnishing/LogInToTheHome.h"
#include "ui/animation/AgileDB.h"
#include "ui/effects/EffectManager.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {
namespace {

// The loaded animation data with one preset taken out, installed for the life of the object.
class PresetsWithout : public AgileDB {
public:
    PresetsWithout(const AgileDB& loaded, const std::string& preset) : AgileDB(loaded) { m_agileMap.erase(preset); }
    class Installed {
    public:
        explicit Installed(const std::string& preset) : m_loaded(std::move(s_instance)) {
            if (m_loaded) s_instance = std::make_unique<PresetsWithout>(*m_loaded, preset);
        }
        ~Installed() { s_instance = std::move(m_loaded); }
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;

    private:
        std::unique_ptr<AgileDB> m_loaded;  // its records back the copy's lookups
    };
};

bool Shown(const platform::SceneObject* obj) { return obj && obj->activeInHierarchy(); }
template <class T>
bool Shown(const platform::Ref<T>& component) {
    return component.get() && component->gameObject().activeInHierarchy();
}

class AcceptRoom : public ::testing::Test {
protected:
    AcceptRoom() : host(testsupport::StartSceneOptions()) {
        startPlatformServices(host.runtime());
        testsupport::AnswerEveryRequest();
        // Past the first level, nothing built: the first visit home brings the ceremony.
        platform::Prefs::setInt("AvailabeStage", 3);
    }
    ~AcceptRoom() override { App::developMode = false; }

    tovanest::State* Current() const { return App::Instance ? App::Instance->CurentState() : nullptr; }
    MapState* Home() const { return dynamic_cast<MapState*>(Current()); }
    static UIAcceptRoom* Window() {
        UIWindowManager* windows = UIWindowManager::Instance;
        return windows ? windows->Get<UIAcceptRoom>(UIWindowManager::GetWindowName<UIAcceptRoom>()) : nullptr;
    }
    static bool Up() { return Window() && Window()->Activite(); }
    void ReachHome() {
        ASSERT_TRUE(testsupport::LogInToTheHome(host)) << "the home screen loaded";
    }
    // Steps frame by frame until `pred` holds; the game time it took.
    float SecondsUntil(const std::function<bool()>& pred, int maxFrames = 600) {
        const float from = platform::Time::time();
        EXPECT_TRUE(host.pumpUntil(pred, maxFrames));
        return platform::Time::time() - from;
    }
    static void Press(const platform::Ref<platform::Button>& button) {
        ASSERT_TRUE(Shown(button)) << "the button is on screen";
        button->onClick().invoke();
    }
    static bool RoomComPlays() {
        if (!EffectManager::Instance) return false;
        for (const auto& [id, effect] : EffectManager::Instance->CurrentEffects()) {
            const platform::SceneObject* obj = effect->effectObj.get();
            if (obj && obj->name().starts_with("Effect_RoomCom")) return true;
        }
        return false;
    }
    // Waits for the ceremony's open button, as the player sees it.
    UIAcceptRoom* CeremonyWaitingToOpen() {
        EXPECT_TRUE(host.pumpUntil([] { return Up() && Shown(Window()->btnOpen) && !Window()->IsEventLocked(); }, 600))
            << "the ceremony shows its open button";
        return Window();
    }

    platform::TestHost host;
};

TEST_F(AcceptRoom, TheCeremonyOpensStampsAndClosesThenTheHomeScreenComesBack) {
    ReachHome();
    UIAcceptRoom* accept = CeremonyWaitingToOpen();
    ASSERT_NE(accept, nullptr);
    ASSERT_TRUE(accept->m_playAccept);
    EXPECT_FALSE(HudManager::IsAcitve()) << "the home screen waits for the ceremony";
    EXPECT_EQ(platform::Prefs::getInt("HasPopedAcceptRoom0", 0), 1) << "showing marks the room being built";
    ASSERT_NE(accept->roomImg->sprite(), nullptr);
    EXPECT_EQ(accept->roomImg->sprite()->name(), "r" + std::to_string(RoomOrderConfig::Instance().GetRoomId(0)) + "_preview");
    EXPECT_EQ(accept->midTrans->sizeDelta().x, 931.0f);
    EXPECT_EQ(accept->midTrans->sizeDelta().y, 55.0f);
    EXPECT_TRUE(Shown(accept->openText.get()));
    for (const platform::SceneObject* hidden : {accept->acceptText.get(), accept->circleMask.get(), accept->loopEffect.get(),
                                                accept->stamp.get(), accept->stampEffect.get()}) {
        EXPECT_FALSE(Shown(hidden)) << (hidden ? hidden->name() : "a missing object") << " waits";
    }
    EXPECT_FALSE(Shown(accept->btnAccept));
    EXPECT_FALSE(Shown(accept->btnClose));

    // The back key does nothing: the ceremony is left only through its accept button.
    accept->TriggerBackKey();
    host.step(30);
    EXPECT_TRUE(Up());

    // Open: the card opens, "Effect_RoomCom" plays 2 s, then the circle travels to the stamp and
    // the accept button waits. Nothing takes a tap meanwhile.
    Press(accept->btnOpen);
    EXPECT_TRUE(accept->IsEventLocked());
    EXPECT_FALSE(Shown(accept->btnOpen));
    EXPECT_FALSE(Shown(accept->openText.get()));
    const float toEffect = SecondsUntil(RoomComPlays);
    EXPECT_GT(toEffect, 0.0f) << "the effect comes after the open animation";
    const float toAcceptButton = SecondsUntil([&] { return Shown(accept->btnAccept); });
    EXPECT_GE(toAcceptButton, 2.0f) << "the circle travels only once the effect has played its 2 s";
    EXPECT_LT(toAcceptButton, 4.0f);
    EXPECT_FALSE(accept->IsEventLocked());
    EXPECT_TRUE(Shown(accept->loopEffect.get()));
    ASSERT_TRUE(Shown(accept->circleMask.get()));
    const platform::Vector3 circleAt = accept->circleMask->transform().position();
    const platform::Vector3 stampAt = accept->stamp->transform().position();
    EXPECT_NEAR(circleAt.x, stampAt.x, 0.01f) << "the circle arrived on the stamp";
    EXPECT_NEAR(circleAt.y, stampAt.y, 0.01f);

    // Accept: the stamp comes down, the circle shrinks away, and the window closes 0.3 s after
    // the stamp; the home screen comes back as it hides.
    host.step(30);  // past the click debounce
    Press(accept->btnAccept);
    EXPECT_TRUE(accept->IsEventLocked());
    EXPECT_FALSE(Shown(accept->loopEffect.get()));
    EXPECT_TRUE(Shown(accept->stampEffect.get()));
    const float toStamped = SecondsUntil([&] { return Shown(accept->stamp.get()) && !Shown(accept->acceptText.get()) && !Shown(accept->circleMask.get()); });
    EXPECT_GT(toStamped, 0.0f);
    const float toClose = SecondsUntil([&] { return accept->GetState() != UIWindowManager::UIWindowState::Show; });
    EXPECT_GE(toClose, 0.3f - 0.02f) << "the window waits 0.3 s after the stamp";
    EXPECT_LT(toClose, 0.6f);
    ASSERT_TRUE(host.pumpUntil([] { return !Up(); }, 300));
    EXPECT_FALSE(Shown(accept->stampEffect.get()));
    EXPECT_TRUE(host.pumpUntil([] { return HudManager::IsAcitve(); }, 300)) << "the home screen is back";

    // Once per room: the key holds 1 and the next visit home does not show it again.
    EXPECT_EQ(platform::Prefs::getInt("HasPopedAcceptRoom0", 0), 1);
    App::Instance->ReloadState(std::make_unique<MapState>(0));
    ASSERT_TRUE(host.pumpUntil([&] { return Home() && Home()->IsLoadComplete(); }, 1500));
    host.step(120);
    EXPECT_FALSE(Up());
    EXPECT_TRUE(HudManager::IsAcitve());
}

TEST_F(AcceptRoom, TheTaskViewStampsOverTheBuildScreenAndClosesBackToIt) {
    platform::Prefs::setInt("HasPopedAcceptRoom0", 1);  // the ceremony was seen on an earlier visit
    ReachHome();
    host.step(60);
    ASSERT_FALSE(Up());
    platform::Prefs::setInt("HasPopedAcceptRoom0", 0);
    UIBuild* build = Current()->UI.Pop<UIBuild>();
    ASSERT_NE(build, nullptr);
    ASSERT_TRUE(host.pumpUntil([&] { return build->GetState() == UIWindowManager::UIWindowState::Show && !build->IsEventLocked(); }, 300));

    Press(build->m_taskBtn);
    ASSERT_TRUE(host.pumpUntil([] { return Up(); }, 60));
    UIAcceptRoom* accept = Window();
    EXPECT_FALSE(accept->m_playAccept);
    EXPECT_EQ(platform::Prefs::getInt("HasPopedAcceptRoom0", 0), 1) << "the task view marks the room being built too";
    EXPECT_EQ(UIWindowManager::Instance->CurrentPop(), accept);

    // Shown, the card opens by itself; the stamp comes 0.7 s after the open animation, then the
    // close button waits.
    ASSERT_TRUE(host.pumpUntil([&] { return accept->GetState() == UIWindowManager::UIWindowState::Show; }, 120));
    EXPECT_FALSE(Shown(accept->btnOpen));
    EXPECT_TRUE(Shown(accept->stampEffect.get()) || !Shown(accept->stamp.get()));
    const float toClose = SecondsUntil([&] { return Shown(accept->btnClose); });
    EXPECT_GE(toClose, 0.7f);
    EXPECT_LT(toClose, 2.0f);
    EXPECT_TRUE(Shown(accept->stamp.get()));
    EXPECT_FALSE(accept->IsEventLocked());
    EXPECT_FALSE(Shown(accept->btnAccept)) << "the task view has no accept";
    EXPECT_FALSE(Shown(accept->circleMask.get()));

    accept->TriggerBackKey();
    host.step(30);
    EXPECT_TRUE(Up()) << "the back key does nothing in the task view either";

    Press(accept->btnClose);
    ASSERT_TRUE(host.pumpUntil([] { return !Up(); }, 300));
    EXPECT_EQ(UIWindowManager::Instance->CurrentPop(), build) << "the build screen is back under it";
    EXPECT_TRUE(build->Activite());
    EXPECT_FALSE(HudManager::IsAcitve()) << "the home screen stays away under the build screen";
}

// The developer's O key on the home screen hides the home screen and plays the ceremony at any
// time, in develop mode only.
TEST_F(AcceptRoom, InDevelopModeTheOKeyPlaysTheCeremonyOverTheHiddenHomeScreen) {
    platform::Prefs::setInt("HasPopedAcceptRoom0", 1);  // seen already: only the key brings it
    ReachHome();
    ASSERT_TRUE(host.pumpUntil([] { return HudManager::IsAcitve() && !HudManager::m_lockEvent; }, 600));
    platform::InputState* input = platform::Input::installed();
    ASSERT_NE(input, nullptr);
    auto pressO = [&] {
        input->keyDown(platform::KeyCode::O);
        host.step(1);
        input->keyUp(platform::KeyCode::O);
        host.step(60);
    };
    App::developMode = false;
    pressO();
    EXPECT_FALSE(Up()) << "outside develop mode the key does nothing";
    EXPECT_TRUE(HudManager::IsAcitve());

    App::developMode = true;
    pressO();
    App::developMode = false;
    EXPECT_TRUE(Up());
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->m_playAccept);
    EXPECT_FALSE(HudManager::IsAcitve()) << "the home screen hid for the ceremony";
}

// A preset missing from the animation data is logged and its step completes at once, whichever
// step it is: the ceremony still reaches its end.
class AcceptRoomWithoutPreset : public AcceptRoom, public ::testing::WithParamInterface<const char*> {};

TEST_P(AcceptRoomWithoutPreset, IsLoggedAndTheCeremonyStillEnds) {
    const std::string preset = GetParam();
    ReachHome();
    UIAcceptRoom* accept = CeremonyWaitingToOpen();
    ASSERT_NE(accept, nullptr);
    PresetsWithout::Installed without(preset);
    host.runtime().device().isEditor = true;  // the game's errors go to the log
    platform::Log::clear();
    Press(accept->btnOpen);
    ASSERT_TRUE(host.pumpUntil([&] { return Shown(accept->btnAccept) && !accept->IsEventLocked(); }, 600));
    host.step(30);  // past the click debounce
    Press(accept->btnAccept);
    ASSERT_TRUE(host.pumpUntil([] { return !Up(); }, 600)) << "the ceremony closed";
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, preset)) << "the missing preset was logged";
    EXPECT_TRUE(host.pumpUntil([] { return HudManager::IsAcitve(); }, 300));
}

INSTANTIATE_TEST_SUITE_P(EachStep, AcceptRoomWithoutPreset,
                         ::testing::Values("UIAcceptRoom_Open", "UIAcceptRoom_MoveAim", "UIAccept_stamp",
                                           "UIAcceptRoom_CircleMaskHide"));

}  // namespace
}  // namespace tovanest
