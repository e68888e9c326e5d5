/*
 * Carries a board piece through its life, from activation to its return for reuse, and passes
 * everything visible to the current GameBlockView. The piece keeps its own element, hit points,
 * scale, mask and shove, and the drawing calls do nothing when there is no view, so the rules also
 * run on a board that is not drawn. MakeActive and MakeFree must alternate; a call out of turn is
 * logged and refused. Changes that need redrawing go through WakeDrawing, which marks the piece
 * and moves a counter shared by all pieces. A bomb's shove is armed by AddImpact and then advanced
 * by UpdateImpact.
 */
#include "board/GameBlock.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "board/GameArea.h"
#include "board/GameBlockView.h"
#include "board/GameRule.h"
#include "board/hits/GameUitil.h"
#include "board/stage/IceCageData.h"
#include "framework/services/GameDebug.h"
#include "framework/util/Timer.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/render/SortingGroup.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace tovanest {

// MakeFree draws from this too, so a reused piece comes back under a new id and an id remembered
// from its earlier use no longer matches.
int GameBlock::s_nextId = 1;
unsigned GameBlock::s_drawWakes = 0;

namespace {

// Null while no board is drawn, so callers test it each time.
GameBlockView* ViewOf() { return GameBlockView::Current(); }

}  // namespace

// Looks a clip up by its exact name, then in lower case. A clip found the second way is added to
// the player under the requested name, so the next search succeeds at once. The result is a bare
// pointer and the local Ref ends with the call, so it relies on the player holding the clip.
platform::AnimationClip* GameBlock::HeldClip(platform::Animation& player, const std::string& name) {
    if (platform::Ref<platform::AnimationClip> clip = player.getClip(name)) return clip.get();
    std::string lower = name;
    // The cast is needed because tolower is undefined for negative char values other than EOF.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    platform::Ref<platform::AnimationClip> clip = lower != name ? player.getClip(lower) : platform::Ref<platform::AnimationClip>();
    if (!clip) return nullptr;
    player.addClip(clip, name);
    return clip.get();
}

// ---------------------------------------------------------------------------------------------
// Life cycle

bool GameBlock::MakeFree() {
    // Refusing a piece that is already free keeps a repeated call from giving its view back twice.
    if (!m_inUse) {
        GameDebug::LogError("GameBlock", "MakeFree error! id = " + std::to_string(id));
        return false;
    }
    m_inUse = false;
    // A view goes back to the pool drawn everywhere, whoever takes it next.
    if (m_masked) SetMaskAble(false);
    // Comes after the unmasking, which still works on this piece's view, and before the resets, so
    // the view can still read the piece's fields.
    if (GameBlockView* view = ViewOf()) view->Free(*this);
    LogicBlock::MakeFree();
    // RefreshPrefab compares against this, so the next use builds a view for any element other
    // than None.
    lastPrefabElement = GameElements::None;
    subElement = GameElements::None;
    subElementHp = 0;
    subElementColor = TBlockColor::None;
    hasCollectItem = false;
    changedElement = GameElements::None;
    m_stopAnim = false;
    hasinStep = false;
    usedColorList.clear();
    m_lastAnimation.clear();
    m_mirrors = 0;
    m_masked = false;
    m_visible = true;
    m_scale = BLOCK_SCALE;
    m_restScale = true;
    m_viewCell = Position::UnAvailablePos;
    m_impactStartTime = 0.0f;
    m_impactMove = {};
    id = s_nextId++;
    return true;
}

void GameBlock::MakeActive() {
    if (m_inUse) {
        GameDebug::LogError("GameBlock", "MakeActive error! id = " + std::to_string(id));
        return;
    }
    // Wakes the piece and restores its visibility, scale and normal state, but leaves the element
    // at None; the caller gives the real one afterwards.
    m_inUse = true;
    WakeDrawing();
    SetVisible(true);
    ResetScale();
    m_state = BlockState::Normal;
    SetElement(GameElements::None, true);
}

void GameBlock::Copy(const GameBlock& other) {
    WakeDrawing();
    // Set before colour and hit points, so that the copied values stand whatever SetElement does
    // to them. The sub-element, scale and mask are not copied.
    SetElement(other.element, false);
    color = other.color;
    hp = other.hp;
    m_state = other.m_state;
}

// Stores what the piece turns into once its own hit points are gone; TryChangeElement makes the
// change. A record without an element means a plain block.
void GameBlock::SetIceCageElement(const stage::IceCageData& data) {
    subElement = data.elements == GameElements::None ? GameElements::Block : data.elements;
    // Keeps the hit points between 1 and the element's maximum: with a maximum of 3, a record of 5
    // gives 3 and a record of 0 gives 1.
    subElementHp = std::min(data.hp, GameRule::GetElementMaxHp(subElement));
    if (subElementHp < 1) subElementHp = 1;
    if (data.color != TBlockColor::None) {
        subElementColor = data.color;
    } else if (GameRule::PreSettingColorBlocks(subElement)) {
        // Without a colour in the record, such an element takes the piece's own colour, then a
        // random one from the board; with no board it stays None.
        subElementColor = color;
        if (subElementColor == TBlockColor::None && area != nullptr) subElementColor = area->GetRandomColor();
    } else {
        subElementColor = TBlockColor::None;
    }
}

// Does nothing while hit points remain or nothing is held inside. The sub-element is cleared on
// success, so the change happens once.
bool GameBlock::TryChangeElement() {
    if (hp >= 1 || subElement == GameElements::None) return false;
    // Must be saved before SetElement overwrites the element.
    changedElement = element;
    SetElement(subElement, true);
    color = subElementColor;
    hp = subElementHp;
    subElement = GameElements::None;
    subElementHp = 0;
    return true;
}

// ---------------------------------------------------------------------------------------------
// The view

platform::SceneObject* GameBlock::View() const { return m_parts.blockTransform.get(); }

void GameBlock::RefreshPrefab() {
    WakeDrawing();
    if (element == lastPrefabElement) {
        SetVisible(true);
        return;
    }
    GameBlockView* view = ViewOf();
    if (view == nullptr || !view->Build(*this)) return;  // no board drawn: the piece keeps no view
    // Recorded only after a successful build, so a failed one is tried again on the next call.
    lastPrefabElement = element;
    SetVisible(true);
    PlayAnimation(GameUitil::GetIdleAnima(element, hp));
}

void GameBlock::PlayAnimation(const std::string& animName) {
    // The name is remembered even while animations are stopped; an empty name leaves the last one
    // in place.
    if (!animName.empty()) m_lastAnimation = animName;
    if (m_stopAnim || animName.empty()) return;
    if (GameBlockView* view = ViewOf()) view->PlayAnimation(*this, animName);
}

void GameBlock::PlayIdleAnimation() { PlayAnimation(GameUitil::GetIdleAnima(element, hp)); }

void GameBlock::StopAnim() {
    // From now on PlayAnimation only records names, until MakeFree clears the flag.
    m_stopAnim = true;
    if (GameBlockView* view = ViewOf()) view->StopAnim(*this);
}

void GameBlock::ResetAnimation() {
    if (GameBlockView* view = ViewOf()) view->ResetAnimation(*this);
}

void GameBlock::ResetScale() {
    SetTransScale(BLOCK_SCALE);
    if (GameBlockView* view = ViewOf()) view->ResetClipScale(*this);
}

void GameBlock::PlayOutLineAnimation() {
    if (GameBlockView* view = ViewOf()) view->PlayOutLine(*this);
}

void GameBlock::StopOutLineAnimation() {
    if (GameBlockView* view = ViewOf()) view->StopOutLine(*this);
}

void GameBlock::RefreshBlockSprite() {
    LogicBlock::RefreshBlockSprite();
    if (GameBlockView* view = ViewOf()) view->RefreshSprite(*this);
}

void GameBlock::SetIcon(const std::string& icon) {
    if (GameBlockView* view = ViewOf()) view->SetIcon(*this, icon);
}

void GameBlock::RefreshOrder(int y, int plus) {
    if (GameBlockView* view = ViewOf()) view->RefreshOrder(*this, y, plus);
}

void GameBlock::SetSortOrder(int order) {
    if (GameBlockView* view = ViewOf()) view->SetSortOrder(*this, order);
}

int GameBlock::SortOrder() const {
    const platform::SortingGroup* group = m_parts.sort.get();
    return group != nullptr ? group->sortingOrder() : 0;
}

void GameBlock::PlayEatAnimation(int x, int y) {
    // Set before the view test, so the duration is known even when nothing can be shown.
    eatDuration = GameUitil::GetEatDuration(element, 1);
    if (m_parts.blockTransform.get() == nullptr) return;  // no view: nothing to show
    if (GameBlockView* view = ViewOf()) view->PlayEat(*this, x, y);
}

// Returns the seconds until the special is made: 1.3 for a bomb, 2 for a fly bomb, 0 for others,
// which also name no effect. The callback is moved either to the view or to the timer.
float GameBlock::PlayGenerateEffect(GameElements special, std::function<void()> callBack) {
    std::string effect;
    float wait = 0.0f;
    if (special == GameElements::Bomb) {
        effect = "Effect_SpecialBomb";
        wait = 1.3f;
    } else if (special == GameElements::FlyBomb) {
        effect = "Effect_SpecialBombFly";
        wait = 2.0f;
    }
    if (GameBlockView* view = ViewOf()) {
        view->PlayGenerateEffect(*this, effect, wait, std::move(callBack));
    } else {
        // Without a view the special is still made after its wait.
        Timer::AddDelayFunc(wait, [callBack = std::move(callBack)] {
            if (callBack) callBack();
        });
    }
    return wait;
}

void GameBlock::Print(const std::string& tag) const {
    if (GameBlockView* view = ViewOf()) view->Print(*this, tag);
}

// ---------------------------------------------------------------------------------------------
// Placement

void GameBlock::SetVisible(bool val) {
    m_visible = val;
    if (GameBlockView* view = ViewOf()) view->SetVisible(*this, val);
}

void GameBlock::SetTransPosition(const platform::Vector3& pos) {
    GameBlockView* view = ViewOf();
    // Wakes drawing only when the view reports true for the new position and the piece is not
    // already being drawn.
    if (view != nullptr && view->SetPosition(*this, pos) && !Drawing) WakeDrawing();
}

void GameBlock::SetTransScale(const platform::Vector3& scale) {
    if (!Drawing) WakeDrawing();
    m_scale = scale;
    // Compares the squared difference, so a scale within about 0.00001 of BLOCK_SCALE still counts
    // as at rest despite rounding.
    m_restScale = (scale - BLOCK_SCALE).sqrMagnitude() < 1e-10f;
    if (GameBlockView* view = ViewOf()) view->SetScale(*this, scale);
}

void GameBlock::SetTransRotation(const platform::Vector3& rotation) {
    if (GameBlockView* view = ViewOf()) view->SetRotation(*this, rotation);
}

void GameBlock::RefreshPosition(int x, int y) {
    m_viewCell = Position(x, y);
    if (GameBlockView* view = ViewOf()) view->PlaceOnCell(*this, x, y);
}

void GameBlock::CreateMirror() {
    ++m_mirrors;
    WakeDrawing();
    if (GameBlockView* view = ViewOf()) view->CreateMirror(*this);
}

void GameBlock::DestroyMirror() {
    if (GameBlockView* view = ViewOf()) view->DestroyMirror(*this);
}

void GameBlock::SetMaskAble(bool enable) {
    if (!Drawing) WakeDrawing();
    RefreshOrder(0, enable ? -1 : 0);
    m_masked = enable;
    if (GameBlockView* view = ViewOf()) view->SetMask(*this, enable);
}

// ---------------------------------------------------------------------------------------------
// The impact shove

void GameBlock::AddImpact(platform::Vector2 bombSpeed, float delay, float power) {
    // A start time above 0 marks a shove that is waiting or running, and further ones are ignored
    // until UpdateImpact sets it back to 0.
    if (m_impactStartTime > 0.0f) return;
    WakeDrawing();
    const float now = area != nullptr ? area->CurTime : 0.0f;
    m_impactMoveSpeed = bombSpeed;
    // The acceleration opposes the speed, so the piece is pushed out and falls back. With power 1
    // and speed 100 it is -250: the piece is 20 units out after 0.4 seconds and home after 0.8.
    const float k = -2.5f * power;
    m_impactMoveAcc = {k * bombSpeed.x, k * bombSpeed.y};
    // The extra 0.05 keeps the start time above 0 even at board time 0 without a delay, since 0
    // means no shove.
    m_impactStartTime = now + delay + 0.05f;
    const float speed = std::sqrt(bombSpeed.x * bombSpeed.x + bombSpeed.y * bombSpeed.y);
    const float acc = std::sqrt(m_impactMoveAcc.x * m_impactMoveAcc.x + m_impactMoveAcc.y * m_impactMoveAcc.y);
    // Twice the time to standstill, when the way back equals the way out. The speed cancels,
    // leaving 0.8 / power seconds.
    m_impactEndTime = m_impactStartTime + 2.0f * speed / acc;
    m_impactStartPos = {};
    m_impactMove = {};
}

// Works the offset out from the elapsed time instead of adding up steps, so the path does not
// depend on the frame rate. Before the start time the offset stays zero.
void GameBlock::UpdateImpact() {
    const float now = area != nullptr ? area->CurTime : 0.0f;
    const float t = now - m_impactStartTime;
    passTime = t;
    if (t > 0.0f) {
        m_impactMove = {m_impactStartPos.x + m_impactMoveSpeed.x * t + m_impactMoveAcc.x * t * t / 2.0f,
                        m_impactStartPos.y + m_impactMoveSpeed.y * t + m_impactMoveAcc.y * t * t / 2.0f};
    }
    // A shove of zero speed has an end time of 0 / 0, which is NaN and fails every comparison, so
    // it needs its own test to end.
    if (now > m_impactEndTime || std::isnan(m_impactEndTime)) {
        bImpactEnd = true;
        m_impactStartTime = 0.0f;
        m_impactMove = {};
        m_impactMoveSpeed = {};
        m_impactStartPos = {};
    }
    // Moves only the picture, not the piece's cell. The offset is divided by 100 and y is flipped:
    // a move of (20, 20) becomes (0.2, -0.2).
    if (GameBlockView* view = ViewOf()) view->SetPictureOffset(*this, {m_impactMove.x / 100.0f, -m_impactMove.y / 100.0f, 0.0f});
}

platform::SceneObject* GameBlock::Picture() const { return m_parts.picNode ? &m_parts.picNode->gameObject() : nullptr; }

void GameBlock::WakeDrawing() {
    m_needsDraw = true;
    ++s_drawWakes;
}

}  // namespace tovanest
