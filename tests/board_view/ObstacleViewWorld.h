#pragma once

// The world of the obstacle view tests: a running level on the board view world, obstacles put on
// it as records, the views the cell refresh makes for them, the effects they play (with the
// game's effects bundle and effects layer) and the sounds they ask for.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/GameArea.h"
#include "board/GameElements.h"
#include "play/GameLogic.h"
#include "framework/app/App.h"
#include "framework/app/AppLoader.h"
#include "framework/services/GameAudioManager.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "tests/board_view/BoardViewWorld.h"
#include "tests/framework/RecordingAudio.h"
#include "ui/effects/EffectBase.h"
#include "ui/effects/EffectManager.h"

namespace tovanest::testing {

// The cells marked 'X' in a picture of the board's top rows ('.' for the others).
inline std::vector<Position> Marked(std::initializer_list<std::string_view> rows) {
    std::vector<Position> cells;
    int y = 0;
    for (std::string_view row : rows) {
        for (int x = 0; x < GameArea::Width && static_cast<std::size_t>(2 * x) < row.size(); ++x) {
            if (row[static_cast<std::size_t>(2 * x)] == 'X') cells.emplace_back(x, y);
        }
        ++y;
    }
    return cells;
}

inline std::string SpriteName(const platform::SpriteRenderer* renderer) {
    if (renderer == nullptr || !renderer->sprite()) return "";
    return renderer->sprite()->name();
}

// The first part named so below the root (the root itself included), or none.
inline const platform::SceneObject* FindPart(const platform::SceneObject& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        if (const platform::SceneObject* found = FindPart(root.child(i), name)) return found;
    }
    return nullptr;
}

// Board-local centres of a cell and of the 2 x 2 square from a cell.
inline platform::Vector3 CellCentre(int x, int y) {
    return {GameLogic::GetXPos(static_cast<float>(x)), -GameLogic::GetYPos(static_cast<float>(y)), 0.0f};
}
inline platform::Vector3 SquareCentre(int x, int y) {
    const platform::Vector3 c = CellCentre(x, y);
    return {c.x + 55.0f, c.y - 55.0f, 0.0f};
}

class ObstacleViewWorld : public BoardViewWorld {
protected:
    // Nine columns and `rows` rows of plain pieces.
    void StartBoard(int rows) {
        Start(LevelBuilder().Full().Stage(7).Steps(20).Colors(4).Seed(77).Goal(1, 1, 20).Rect(0, 0, 8, rows - 1));
    }
    void TearDown() override {
        if (logic) logic->UnloadGame();
        logic.reset();
        m_effects.reset();
        if (m_recordsSounds) GameAudioManager::Init(nullptr);
    }

    int LayerOf(GameElements element) { return Area().GetElementLayerIndex(element); }
    template <class View>
    View* ViewAt(const Position& p, GameElements element) {
        return dynamic_cast<View*>(Holder(p.x, p.y).View(LayerOf(element)));
    }
    void Refresh(const std::vector<Position>& cells) {
        for (const Position& p : cells) logic->ProcessGridSprites(p.x, p.y);
    }

    // The effects bundle as the game loads it (the test app runs as in the editor, where bundles
    // are never loaded for real), and an effects layer.
    void EffectsOn() {
        AppLoader* loader = App::m_loader.get();
        ASSERT_NE(loader, nullptr);
        const bool editor = loader->IsEditorMode;
        loader->IsEditorMode = false;
        const platform::Runtime::HookId bundles =
            host.runtime().registerPhaseHook(platform::Phase::Update, [] { GameBundleManager::Update(); });
        bool done = false;
        GameBundleManager::LoadBundle("effect/effects").OnComplete([&](IBundleRequestState&) { done = true; }).Start();
        EXPECT_TRUE(host.pumpUntil([&] { return done; }, 60));
        host.runtime().unregisterPhaseHook(bundles);
        loader->IsEditorMode = editor;
        if (EffectManager::Instance == nullptr) m_effects = std::make_unique<EffectManager>();
    }
    // The effects playing under that name.
    std::size_t Effects(std::string_view name) {
        std::size_t n = 0;
        if (EffectManager::Instance == nullptr) return 0;
        for (const auto& [id, effect] : EffectManager::Instance->CurrentEffects()) {
            const platform::SceneObject* object = effect != nullptr ? effect->EffectObj() : nullptr;
            n += object != nullptr && object->name().starts_with(name) ? 1 : 0;
        }
        return n;
    }

    // From now on the sounds asked for are kept in `sounds`.
    void RecordSounds() {
        GameAudioManager::Init(std::make_unique<RecordingAudio>(sounds));
        m_recordsSounds = true;
    }
    std::vector<std::string> sounds;

private:
    std::unique_ptr<EffectManager> m_effects;
    bool m_recordsSounds = false;
};

}  // namespace tovanest::testing
