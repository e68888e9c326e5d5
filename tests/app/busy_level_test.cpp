// The busy sample level as a developer build opens it (--stage 200): it opens without a logged
// error or warning, its board shows two rainbows side by side, and the finger's swap of them sets
// the whole board off: particles burst, the move is spent, and the board comes to wait again with
// the rainbows gone. Its board holds every kind of obstacle and piece the board draws, each with
// a picture on the screen. The game's headless player takes the login and the home as a person
// would.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/HeadlessPlayer.h"
#include "board/BoardHost.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameElements.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/device/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneGraph.h"
#include "platform/testing/TestHost.h"
#include "player/GlobalVars.h"
#include "tests/app/StartSceneWorld.h"
#include "tests/support/BusyLevel.h"

namespace {

using testsupport::BusyLevel;

int LiveParticles() {
    int live = 0;
    for (const platform::ParticleSystem* system : platform::Scene::graph().findObjectsOfType<platform::ParticleSystem>())
        live += system->particleCount();
    return live;
}

// The view shows a picture: it is live and shown, and a shown sprite under it has a texture and is
// not faded out.
bool Drawn(const platform::SceneObject* view) {
    if (view == nullptr || !view->activeInHierarchy()) return false;
    for (const platform::SpriteRenderer* sprite : view->getComponentsInChildren<platform::SpriteRenderer>()) {
        if (!sprite->enabled() || !sprite->gameObject().activeInHierarchy() || sprite->color().a <= 0.0f) continue;
        if (sprite->sprite() != nullptr && sprite->sprite()->texture() != nullptr) return true;
    }
    return false;
}

// A scratch folder, removed once the game that used it is gone.
struct Scratch {
    std::filesystem::path dir;
    ~Scratch() { std::filesystem::remove_all(dir); }
};

// The game with the busy level opening.
struct Opened {
    Scratch scratch;
    platform::TestHost host;
    explicit Opened(const std::string& name)
        : scratch{std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()))}, host(Options(scratch.dir)) {
        tovanest::startPlatformServices(host.runtime());
        testsupport::AnswerEveryRequest();
        // The headless player takes the login's play button and plays on after the swap.
        tovanest::HeadlessPlayer::Install(host.runtime(), true);
        BusyLevel::Open(host.runtime());
    }
    static platform::TestHostOptions Options(const std::filesystem::path& dir) {
        platform::TestHostOptions options = testsupport::StartSceneOptions();
        options.deviceProfile = BusyLevel::DeveloperProfile(dir);
        return options;
    }
    bool Waits() {
        return host.pumpUntil(
            [] { return tovanest::GlobalVars::CurStageNum == BusyLevel::kStage && BusyLevel::WaitingBoard() != nullptr; }, 3000,
            600.0);
    }
};

TEST(BusyLevel, EveryKindOfItsBoardIsThereAndDrawn) {
    Opened level("tovanest-busy-level-kinds-");
    ASSERT_TRUE(level.Waits()) << "the busy level opens and its board waits for a move";
    using E = tovanest::GameElements;
    // The kinds a level places on the board's layers, and the pieces of their own kind.
    const struct {
        E element;
        bool piece;
    } kinds[] = {
        {E::Box, false},          {E::Statue, false},     {E::HardIce, false}, {E::GlassBox, false}, {E::FruitBox, false},
        {E::HardMachine, false},  {E::UnderCreamCan, true}, {E::Reward, true},   {E::Fruit, true},
    };
    const tovanest::GameArea* area = BusyLevel::WaitingBoard()->HostedArea();
    tovanest::BoardHost* board = tovanest::BoardHost::Current();
    ASSERT_NE(board, nullptr);
    for (const auto& kind : kinds) {
        SCOPED_TRACE(tovanest::ToString(kind.element));
        int found = 0, drawn = 0;
        for (int x = 0; x < tovanest::Position::GRID_COUNT; ++x) {
            for (int y = 0; y <= 10; ++y) {
                const platform::SceneObject* view = nullptr;
                if (kind.piece) {
                    const tovanest::GameBlock* block = area->GetBlock(tovanest::Position(x, y));
                    if (block == nullptr || block->Element() != kind.element) continue;
                    view = block->Parts().blockTransform.get();
                } else {
                    if (!area->HasGridElement(x, y, kind.element)) continue;
                    view = board->GetLayerView(x, y, kind.element);
                }
                ++found;
                drawn += Drawn(view) ? 1 : 0;
            }
        }
        EXPECT_GT(found, 0) << "on the board";
        EXPECT_GT(drawn, 0) << "drawn where it lies";
    }
}

TEST(BusyLevel, TheRainbowsSwappedSetTheWholeBoardOff) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tovanest-busy-level-" + std::to_string(::getpid()));
    platform::TestHostOptions options = testsupport::StartSceneOptions();
    options.deviceProfile = BusyLevel::DeveloperProfile(dir);
    {
        platform::TestHost host(options);
        tovanest::startPlatformServices(host.runtime());
        testsupport::AnswerEveryRequest();
        // The headless player takes the login's play button and plays on after the swap.
        tovanest::HeadlessPlayer::Install(host.runtime(), true);
        BusyLevel::Open(host.runtime());
        ASSERT_TRUE(host.pumpUntil(
            [] { return tovanest::GlobalVars::CurStageNum == BusyLevel::kStage && BusyLevel::WaitingBoard() != nullptr; }, 3000,
            600.0))
            << "the busy level opens and its board waits for a move";
        EXPECT_FALSE(platform::Log::contains(platform::LogLevel::Error, "")) << "no error while the level opens";
        EXPECT_FALSE(platform::Log::contains(platform::LogLevel::Warning, "")) << "no warning while the level opens";

        const tovanest::GameLogic* logic = BusyLevel::WaitingBoard();
        tovanest::Position a, b;
        ASSERT_TRUE(BusyLevel::Rainbows(*logic, a, b));
        const int movesBefore = logic->HostedArea()->LeftSteps();
        ASSERT_TRUE(host.pumpUntil([] { return BusyLevel::SwapRainbows(); }, 60));

        int mostParticles = 0;
        bool settled = false;
        for (int frame = 0; frame < 1200 && !settled; ++frame) {
            host.step();
            mostParticles = std::max(mostParticles, LiveParticles());
            settled = frame > 30 && BusyLevel::WaitingBoard() != nullptr;
        }
        ASSERT_TRUE(settled) << "the board comes to wait again";
        logic = BusyLevel::WaitingBoard();
        EXPECT_EQ(logic->HostedArea()->LeftSteps(), movesBefore - 1) << "one move spent";
        EXPECT_FALSE(BusyLevel::Rainbows(*logic, a, b)) << "the rainbows are used up";
        EXPECT_GT(mostParticles, 50) << "the bursts of a whole board";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
