/*
 * Draws the neon box from its board record in two layers: the main tubes and background in the
 * current colour, and a sub layer in the previous colour that is shown while a colour change
 * fades. RefreshGraphics lights the tubes by hp, then gives sprites to the lit ones, and last
 * starts the fade if ColorIndex has moved. The order matters: RefreshColor skips inactive tubes,
 * and the fade needs the previous colour already on the sub layer.
 */
#include "board_view/LayerItemNeonBox.h"

#include <string>

#include "board/GameArea.h"
#include "board/BoardHost.h"
#include "board_view/LayerParts.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {

namespace {

const stage::NeonBox* BoxAt(const Position& cell) {
    const BoardHost* logic = BoardHost::Current();
    if (logic == nullptr || logic->HostedArea() == nullptr) return nullptr;
    return logic->HostedArea()->NeonBoxes.GetBlock(cell.x, cell.y);
}

// Number 0 names the background and the tubes take theirs from NeonBox::TranslateNum; colour value
// 2 with number 0 gives neonbox_2_0.
std::string TubeSprite(TBlockColor color, int number) {
    return "neonbox_" + std::to_string(static_cast<int>(color)) + "_" + std::to_string(number);
}

}  // namespace

LayerItemNeonBox::LayerItemNeonBox(Position position) : LayerItem(GameElements::NeonBox, position) {
    const platform::SceneObject* root = item.get();
    if (root == nullptr) return;
    const platform::SceneObject* iconGroup = LayerParts::Node(root, "Icon");
    subIconGroup = LayerParts::Node(root, "SubIcon");
    for (int k = 1; k <= 9; ++k) {
        const std::string name = "SpriteHp" + std::to_string(k);
        neons[static_cast<std::size_t>(k - 1)] = LayerParts::Part<platform::SpriteRenderer>(iconGroup, name);
        subNeons[static_cast<std::size_t>(k - 1)] = LayerParts::Part<platform::SpriteRenderer>(subIconGroup.get(), name);
    }
    bg = LayerParts::Part<platform::SpriteRenderer>(root, "Bg");
    subBg = LayerParts::Part<platform::SpriteRenderer>(root, "SubBg");
    shadow = LayerParts::Part<platform::SpriteRenderer>(root, "Shadow");
    LayerParts::Show(subBg.get(), false);
    LayerParts::Show(subIconGroup, false);
}

void LayerItemNeonBox::SetPosition(int x, int y) {
    m_position = Position(x, y);
    // The box is recorded by its corner cell, so a box at (4, 2) is drawn at the centre of cell
    // (5, 3).
    if (platform::SceneObject* view = item.get()) view->transform().setLocalPosition(LayerParts::CellCentre(x + 1, y + 1));
}

void LayerItemNeonBox::RefreshGraphics(GameElements, TBlockColor, int) {
    const stage::NeonBox* box = BoxAt(m_position);
    if (box == nullptr) {
        LayerParts::MissingRecord("neon box", m_position.x, m_position.y);
        SetActive(false);
        return;
    }
    if (!m_seen) {
        // The first drawing takes the colour as it is, without a fade.
        m_seen = true;
        lastColorIndex = box->ColorIndex;
    }
    // A box without hit points keeps its last look and starts no fade.
    if (box->hp < 1) return;
    RefreshHp(*box);
    RefreshColor(*box);
    if (box->ColorIndex != lastColorIndex) {
        lastColorIndex = box->ColorIndex;
        PlayChangeColor();
    }
}

void LayerItemNeonBox::RefreshHp(const stage::NeonBox& box) {
    const int hp = box.hp;
    for (int k = 1; k <= 9; ++k) {
        // Tube k needs at least 10 - k hit points, so the low numbers go out first: at hp 7 tubes
        // 1 and 2 are dark and 3 to 9 are lit.
        LayerParts::Show(neons[static_cast<std::size_t>(k - 1)].get(), hp >= 10 - k);
        LayerParts::Show(subNeons[static_cast<std::size_t>(k - 1)].get(), hp >= 10 - k);
    }
    platform::SpriteRenderer* dark = shadow.get();
    // The shadow number equals the count of dark tubes: hp 8 takes neonbox_shadow1, hp 1 takes
    // neonbox_shadow8, and a full box of 9 has no shadow.
    if (hp >= 1 && hp <= 8) {
        LayerParts::SetSprite(dark, "neonbox_shadow" + std::to_string(9 - hp));
        LayerParts::Show(dark, true);
    } else {
        LayerParts::Show(dark, false);
    }
}

void LayerItemNeonBox::RefreshColor(const stage::NeonBox& box) {
    const TBlockColor current = box.GetCurrentColor();
    const TBlockColor previous = box.GetLastColor();
    for (int k = 1; k <= 9; ++k) {
        platform::SpriteRenderer* tube = neons[static_cast<std::size_t>(k - 1)].get();
        // The sub tube is skipped with its main tube, as RefreshHp asks for the same state on
        // both.
        if (tube == nullptr || !tube->gameObject().activeSelf()) continue;
        const int number = stage::NeonBox::TranslateNum(k);
        LayerParts::SetSprite(tube, TubeSprite(current, number));
        LayerParts::SetSprite(subNeons[static_cast<std::size_t>(k - 1)].get(), TubeSprite(previous, number));
    }
    LayerParts::SetSprite(bg.get(), TubeSprite(current, 0));
    LayerParts::SetSprite(subBg.get(), TubeSprite(previous, 0));
}

void LayerItemNeonBox::PlayChangeColor() {
    platform::SceneObject* view = item.get();
    if (view == nullptr) return;
    LayerParts::Show(subBg.get(), true);
    LayerParts::Show(subIconGroup, true);
    AgileManager::Mode2Agile* fade = AgileManager::Mode2("NeonBoxChangeColor", view);
    // The callback holds its own references to the two sub parts instead of this, so it can run
    // after the view object has been deleted.
    fade->OnAllComplete([back = subBg, group = subIconGroup] {
        LayerParts::Show(back.get(), false);
        LayerParts::Show(group, false);
    });
    fade->Play();
}

}  // namespace tovanest
