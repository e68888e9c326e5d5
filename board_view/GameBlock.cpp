/*
 * Runs a piece through its cycle of free and in use, and reveals the element it hides. MakeFree
 * and MakeActive must alternate, with `m_inUse` guarding both. SetIceCageElement stores the hidden
 * element, and TryChangeElement later moves it into the piece's own fields.
 */
#include "board_view/GameBlock.h"

#include <algorithm>
#include <string>

#include "board/GameArea.h"
#include "board/GameRule.h"
#include "framework/GameDebug.h"

namespace tovanest {

int GameBlock::s_nextId = 1;

bool GameBlock::MakeFree() {
    if (!m_inUse) {
        GameDebug::LogError("GameBlock", "MakeFree error! id = " + std::to_string(id));
        return false;
    }
    StopAnim();
    LogicBlock::MakeFree();
    subElement = GameElements::None;
    subElementHp = 0;
    subElementColor = TBlockColor::None;
    m_lastAnimation.clear();
    m_mirrors = 0;
    m_visible = true;
    m_scale = BLOCK_SCALE;
    m_viewCell = Position::UnAvailablePos;
    // A fresh id on every release lets a holder of the old id notice that the piece was recycled.
    id = s_nextId++;
    m_inUse = false;
    return true;
}

void GameBlock::MakeActive() {
    if (m_inUse) {
        GameDebug::LogError("GameBlock", "MakeActive error! id = " + std::to_string(id));
        return;
    }
    m_inUse = true;
    SetVisible(true);
    ResetScale();
    m_state = BlockState::Normal;
    element = GameElements::None;
}

void GameBlock::Copy(const GameBlock& other) {
    element = other.element;
    color = other.color;
    hp = other.hp;
    m_state = other.m_state;
}

void GameBlock::SetIceCageElement(const StageData::IceCageData& data) {
    subElement = data.elements == GameElements::None ? GameElements::Block : data.elements;
    // The hits are held between 1 and the element's maximum: with a maximum of 3, 5 becomes 3 and
    // 0 becomes 1.
    subElementHp = std::min(data.hp, GameRule::GetElementMaxHp(subElement));
    if (subElementHp < 1) subElementHp = 1;
    if (data.color != TBlockColor::None) {
        subElementColor = data.color;
    } else if (GameRule::PreSettingColorBlocks(subElement)) {
        subElementColor = color;
        // A colour is drawn at random only when neither the data nor the piece has one.
        if (subElementColor == TBlockColor::None && area != nullptr) subElementColor = area->GetRandomColor();
    } else {
        subElementColor = TBlockColor::None;
    }
}

bool GameBlock::TryChangeElement() {
    if (hp >= 1 || subElement == GameElements::None) return false;
    changedElement = element;
    SetElement(subElement, false);
    color = subElementColor;
    hp = subElementHp;
    // Clearing the hidden element makes a second call return false.
    subElement = GameElements::None;
    subElementHp = 0;
    return true;
}

}  // namespace tovanest
