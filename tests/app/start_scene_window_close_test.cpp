// The game in a desktop window (on SDL's display-less "dummy" video driver) whose close button is
// pressed: the game's way out runs once, as on a phone that leaves the app: it pauses, storing
// what waits (the inventory's changes), then quits and logs the player out, and the run ends 0.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "app/PlatformTypes.h"
#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "platform/device/DeviceProfile.h"
#include "platform/render/Renderer.h"
#include "platform/services/AppServices.h"
#include "platform/testing/TestHost.h"
#include "platform/window/DesktopWindow.h"
#include "player/GameUserItemManager.h"
#include "tests/app/StartSceneWorld.h"

namespace tovanest {
namespace {

void PushWindowEvent(SDL_Window* window, Uint8 event) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window);
    e.window.event = event;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST(StartSceneWindowClose, PausesStoresAndQuitsOnce) {
    platform::TestHost host(testsupport::StartSceneOptions());
    // A small screen keeps every frame's drawing quick.
    host.runtime().device().screenWidth = 108;
    host.runtime().device().screenHeight = 192;
    startPlatformServices(host.runtime());
    testsupport::AnswerEveryRequest();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    std::string error;
    std::unique_ptr<platform::DesktopWindow> window = platform::DesktopWindow::open({"Solvane", 108, 192}, &error);
    ASSERT_NE(window, nullptr) << error;
    platform::Renderer::install(host.runtime()).setBackend(window.get());

    ASSERT_TRUE(host.pumpUntil([] { return GameUserItemManager::Instance != nullptr; }, 600)) << "the start screen";
    host.step(90);  // nothing waits to be stored
    EXPECT_GT(window->shownFrames(), 90);
    GameUserItemManager::Instance->AddItem(GameItem::ItemInGame_Hammer, 2, 0, "Shop");
    ASSERT_FALSE(DB::HasKey("UserItemData")) << "the change waits for the next save";
    const int pauses = App::m_pauseCount;
    VedidEdadedovAnalytics::Events.clear();

    // The close button, then the desktop's quit when its last window closes: one way out.
    PushWindowEvent(window->sdlWindow(), SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit;
    std::memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    host.step();

    EXPECT_NE(DB::GetString("UserItemData").find("{\"Item\":3,\"Count\":2,"), std::string::npos)
        << DB::GetString("UserItemData");
    EXPECT_EQ(App::m_pauseCount, pauses + 1) << "the app paused";
    int logouts = 0;
    for (const auto& event : VedidEdadedovAnalytics::Events) logouts += event.name == "logout" ? 1 : 0;
    EXPECT_EQ(logouts, 1) << "the quit path ran once";
    EXPECT_EQ(platform::AppServices::quitRequests(), (std::vector<int>{0}));
    EXPECT_TRUE(host.runtime().hasQuit());
    EXPECT_EQ(host.runtime().exitCode(), 0);

    platform::Renderer::install(host.runtime()).setBackend(nullptr);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

}  // namespace
}  // namespace tovanest
