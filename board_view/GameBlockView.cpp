#include "board/GameBlock.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "board/GameArea.h"
#include "board/BoardGeometry.h"
#include "board/BoardHost.h"
#include "board/GameRule.h"
#include "board/hits/GameUitil.h"
#include "board_view/BoardViewPool.h"
#include "level/StageData.h"
#include "framework/util/AnimationExtensions.h"
#include "framework/app/AppExtensions.h"
#include "framework/services/GameAudioManager.h"
#include "framework/services/GameDebug.h"
#include "framework/util/Timer.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "ui/effects/EffectManager.h"
#include "ui/effects/ParticleEffect.h"
#include "ui/animation/UIAgileObject.h"

namespace tovanest {

int GameBlock::s_nextId = 1;
unsigned GameBlock::s_drawWakes = 0;

namespace {

// The board the piece is drawn on: the running level's, when it has its board template.
BoardHost* DrawingBoard() {
    BoardHost* logic = BoardHost::Current();
    return logic != nullptr && logic->CapsNode() ? logic : nullptr;
}

void ShowChild(platform::Transform* root, std::string_view name, bool shown) {
    if (platform::Transform* child = AppExtensions::FindTransform(root, name)) child->gameObject().setActive(shown);
}

}  // namespace

platform::AnimationClip* GameBlock::HeldClip(platform::Animation& player, const std::string& name) {
    if (platform::Ref<platform::AnimationClip> clip = player.getClip(name)) return clip.get();
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    platform::Ref<platform::AnimationClip> clip = lower != name ? player.getClip(lower) : platform::Ref<platform::AnimationClip>();
    if (!clip) return nullptr;
    player.addClip(clip, name);
    return clip.get();
}

namespace {

platform::SpriteRenderer* ChildSprite(platform::Transform* root, std::string_view name) {
    return AppExtensions::FindComponent<platform::SpriteRenderer>(root, name);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life cycle

bool GameBlock::MakeFree() {
    if (!m_inUse) {
        GameDebug::LogError("GameBlock", "MakeFree error! id = " + std::to_string(id));
        return false;
    }
    m_inUse = false;
    if (m_animation) {
        if (UIAgileObject* agile = m_animAgile.get()) agile->Stop(false);
        StopAnim();
    }
    if (UIAgileObject* agile = m_agileBlock.get()) agile->Stop(false);
    if (platform::SpriteRenderer* icon = mainIcon.get()) {
        icon->setColor(platform::Color::white());
        icon->setSize({1.1f, 1.1f});
        icon->setDrawMode(platform::SpriteDrawMode::Simple);
    }
    if (platform::SpriteRenderer* line = outLine.get()) line->gameObject().setActive(false);
    // A view goes back to the pool drawn everywhere, whoever takes it next.
    if (m_masked) SetMaskAble(false);
    platform::SceneObject* current = m_blockTransform.get();
    if (current != nullptr) {
        current->setActive(false);
        current->transform().setLocalPosition(FreeViewPosition);
    }
    FreeView(m_specialTrans, true);
    FreeView(m_normalTrans, true);
    DestroyMirror();
    m_blockTransform.reset();
    ForgetParts();
    LogicBlock::MakeFree();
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
    m_inUse = true;
    WakeDrawing();
    SetVisible(true);
    ResetScale();
    m_state = BlockState::Normal;
    SetElement(GameElements::None, true);
}

void GameBlock::Copy(const GameBlock& other) {
    WakeDrawing();
    SetElement(other.element, false);
    color = other.color;
    hp = other.hp;
    m_state = other.m_state;
}

void GameBlock::SetIceCageElement(const StageData::IceCageData& data) {
    subElement = data.elements == GameElements::None ? GameElements::Block : data.elements;
    subElementHp = std::min(data.hp, GameRule::GetElementMaxHp(subElement));
    if (subElementHp < 1) subElementHp = 1;
    if (data.color != TBlockColor::None) {
        subElementColor = data.color;
    } else if (GameRule::PreSettingColorBlocks(subElement)) {
        subElementColor = color;
        if (subElementColor == TBlockColor::None && area != nullptr) subElementColor = area->GetRandomColor();
    } else {
        subElementColor = TBlockColor::None;
    }
}

bool GameBlock::TryChangeElement() {
    if (hp >= 1 || subElement == GameElements::None) return false;
    changedElement = element;
    SetElement(subElement, true);
    color = subElementColor;
    hp = subElementHp;
    subElement = GameElements::None;
    subElementHp = 0;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Building the view

platform::SceneObject* GameBlock::View() const { return m_blockTransform.get(); }

platform::SceneObject* GameBlock::CreateView(const std::string& name) {
    BoardHost* logic = DrawingBoard();
    platform::SceneObject* view = logic != nullptr ? BoardViewPool::Create(name, logic->CapsNode()) : nullptr;
    if (view == nullptr) return nullptr;
    view->transform().setLocalPosition(NewViewPosition);
    view->transform().setLocalScale(BLOCK_SCALE);
    view->setActive(true);
    return view;
}

void GameBlock::FreeView(platform::Ref<platform::SceneObject>& view, bool reset) {
    // The field is cleared with the hand-back: a view in the pool may go to another piece.
    if (platform::SceneObject* object = view.get()) BoardViewPool::Free(*object, reset);
    if (m_blockTransform.get() == view.get()) m_blockTransform.reset();
    view.reset();
}

void GameBlock::RefreshPrefab() {
    WakeDrawing();
    if (element == lastPrefabElement) {
        SetVisible(true);
        return;
    }
    BoardHost* logic = DrawingBoard();
    if (logic == nullptr) return;  // no board drawn: the piece keeps no view
    const std::string name = GameUitil::GetElementPrefabName(element, logic->HostedArea()->ElementLayerIndex);
    if (name != "Block") {
        FreeView(m_specialTrans, true);
        FreeView(m_normalTrans, true);
        m_specialTrans = CreateView(name);
        m_blockTransform = m_specialTrans;
    } else {
        FreeView(m_specialTrans, false);
        if (!m_normalTrans) m_normalTrans = CreateView(name);
        m_blockTransform = m_normalTrans;
    }
    LookUpParts();
    lastPrefabElement = element;
    SetVisible(true);
    PlayAnimation(GameUitil::GetIdleAnima(element, hp));
}

void GameBlock::LookUpParts() {
    ForgetParts();
    platform::SceneObject* view = m_blockTransform.get();
    if (view == nullptr) return;
    platform::Transform* root = &view->transform();
    sort = view->getComponent<platform::SortingGroup>();
    m_animation = AppExtensions::FindComponent<platform::Animation>(root, "Ani");
    mainIcon = ChildSprite(root, "Icon");
    outLine = ChildSprite(root, "OutLine");
    if (outLine) m_outLineAnimation = outLine->gameObject().getComponent<platform::Animation>();
    if (m_animation) m_animAgile = m_animation->gameObject().getComponent<UIAgileObject>();
    m_agileBlock = view->getComponent<UIAgileObject>();
    picNode = AppExtensions::FindTransform(root, "Ani/G-PIC");
    effectNode = AppExtensions::FindTransform(root, "Ani/G-VFX");
    root->setLocalScale(m_scale);
    if (platform::Transform* pic = picNode.get()) pic->gameObject().setActive(true);
}

void GameBlock::ForgetParts() {
    sort.reset();
    m_animation.reset();
    m_animAgile.reset();
    m_agileBlock.reset();
    mainIcon.reset();
    outLine.reset();
    m_outLineAnimation.reset();
    subIcon.reset();
    picNode.reset();
    effectNode.reset();
}

// ---------------------------------------------------------------------------------------------
// Clips

void GameBlock::PlayAnimation(const std::string& animName) {
    if (!animName.empty()) m_lastAnimation = animName;
    platform::Animation* player = m_animation.get();
    if (m_stopAnim || player == nullptr || animName.empty() || HeldClip(*player, animName) == nullptr) return;
    if (player->isPlaying(animName)) return;
    if (animName == "DropDown" && player->isPlaying()) return;  // a landing never cuts another clip
    ResetAnimation();
    player->setEnabled(true);
    player->stop(animName);
    player->play(animName);
}

void GameBlock::PlayIdleAnimation() { PlayAnimation(GameUitil::GetIdleAnima(element, hp)); }

void GameBlock::StopAnim() {
    m_stopAnim = true;
    if (platform::Animation* player = m_animation.get()) {
        player->stop();
        player->setEnabled(false);
    }
    ResetAnimation();
}

void GameBlock::ResetAnimation() {
    platform::Animation* player = m_animation.get();
    if (player == nullptr) return;
    platform::Transform& node = player->gameObject().transform();
    node.setLocalPosition({});
    node.setLocalEulerAngles({});
    node.setLocalScale({1.0f, 1.0f, 1.0f});
}

void GameBlock::ResetScale() {
    SetTransScale(BLOCK_SCALE);
    if (platform::Animation* player = m_animation.get()) {
        player->setEnabled(false);
        player->gameObject().transform().setLocalScale({1.0f, 1.0f, 1.0f});
    }
}

void GameBlock::PlayOutLineAnimation() {
    platform::SpriteRenderer* line = outLine.get();
    if (line == nullptr) return;
    line->gameObject().setActive(true);
    platform::Animation* player = m_outLineAnimation.get();
    if (player != nullptr && HeldClip(*player, "Help_OutLine") != nullptr) player->play("Help_OutLine");
}

void GameBlock::StopOutLineAnimation() {
    platform::SpriteRenderer* line = outLine.get();
    if (line == nullptr) return;
    if (platform::Animation* player = m_outLineAnimation.get()) player->stop();
    line->gameObject().setActive(false);
}

// ---------------------------------------------------------------------------------------------
// Sprites and order

void GameBlock::RefreshBlockSprite() {
    LogicBlock::RefreshBlockSprite();
    if (sort) SetIcon(GameUitil::GetElementImgStr(element, color, hp));
}

void GameBlock::SetIcon(const std::string& icon) {
    platform::SceneObject* view = m_blockTransform.get();
    if (view == nullptr) return;
    platform::Transform* root = &view->transform();
    if (platform::SpriteRenderer* line = outLine.get()) line->gameObject().setActive(false);
    platform::SpriteRenderer* main = mainIcon.get();
    using E = GameElements;
    switch (element) {
        case E::Vase:
        case E::Pumpkin: {
            if (main != nullptr) AppExtensions::SetAlpha(main, 0.0f);
            const bool vase = element == E::Vase;
            ShowChild(root, vase ? "Sprite2" : "SpriteHp2", hp == 2);
            ShowChild(root, vase ? "Sprite1" : "SpriteHp1", hp == 1);
            break;
        }
        case E::IceCage: {
            subIcon = ChildSprite(root, "Color");
            if (color != subElementColor && GameRule::IsMatchElement(subElement)) color = subElementColor;
            if (subIcon) AppExtensions::SetSprite(subIcon.get(), GameUitil::GetElementImgStr(subElement, subElementColor, subElementHp));
            if (main != nullptr) AppExtensions::SetSprite(main, icon);
            if (platform::SpriteRenderer* back = ChildSprite(root, "IconBack")) AppExtensions::SetSprite(back, icon + "_back");
            break;
        }
        case E::UnderCreamCan:
            if (hp == 2) {
                ShowChild(root, "Open", false);
                ShowChild(root, "Close", true);
            } else {
                ShowChild(root, "Open", true);
                if (platform::SpriteRenderer* open = ChildSprite(root, "Open")) AppExtensions::SetAlpha(open, 1.0f);
                ShowChild(root, "Close", false);
            }
            ShowChild(root, "None", false);
            break;
        case E::BowTieBox: {
            m_animation = view->getComponent<platform::Animation>();
            platform::Animation* player = m_animation.get();
            if (player == nullptr) break;
            if (!player->enabled()) player->setEnabled(true);
            if (player->isPlaying()) player->stop();
            if (hp == 2 || hp == 1) {
                GameAudioManager::PlaySound(hp == 2 ? "sound_pearloyster_close" : "sound_pearloyster_open");
                const std::string clip = hp == 2 ? "Ani_PearloysterClose" : "Ani_PearloysterOpen";
                if (HeldClip(*player, clip) != nullptr) player->play(clip);
            }
            break;
        }
        case E::Fukubukuro: {
            if (hp >= 1 && hp <= 3) {
                if (platform::SpriteRenderer* bag = ChildSprite(root, "luckybag" + std::to_string(hp))) mainIcon = bag;
            }
            ShowChild(root, "lid6", hp == 1);
            ShowChild(root, "lid5", hp == 1);
            ShowChild(root, "luckybag1", hp == 1);
            ShowChild(root, "luckybag2", hp == 2);
            ShowChild(root, "luckybag3", hp == 3);
            break;
        }
        case E::Cake: {
            if (main != nullptr) AppExtensions::SetAlpha(main, 0.0f);
            const BoardHost* logic = BoardHost::Current();
            if (hp == 1 && logic != nullptr && logic->ParticleNode() && EffectManager::Instance != nullptr) {
                auto door = EffectManager::Instance->CreateEffect<ParticleEffect>("Effect_CakeDoor");
                door->SetTarget(*logic->ParticleNode()).SetPosition(view->transform().position()).SetScale(BLOCK_SCALE);
                door->Play();
            } else if (hp == 3) {
                if (platform::Animation* player = m_animation.get(); player != nullptr && HeldClip(*player, "Ani_Cake3") != nullptr) {
                    AnimationExtensions::ResetAnimation(player, "Ani_Cake3");
                }
                if (platform::SpriteRenderer* layer = ChildSprite(root, "cake2_1")) AppExtensions::SetAlpha(layer, 1.0f);
            }
            break;
        }
        case E::GameAreaSeed: break;
        default:
            if (main != nullptr) AppExtensions::SetSprite(main, icon);
            if (element == E::Block && !icon.empty()) {
                if (platform::SpriteRenderer* line = outLine.get()) AppExtensions::SetSprite(line, icon + "_color");
            }
            break;
    }
}

void GameBlock::RefreshOrder(int, int plus) {
    const BoardHost* logic = BoardHost::Current();
    const GameArea* board = area != nullptr ? area : logic != nullptr ? logic->HostedArea() : nullptr;
    const int layer = board != nullptr ? board->GetElementLayerIndex(element) : 0;
    if (GameRule::IsBomb(element)) {
        SetSortOrder(BoardGeometry::GetLayerDepth(layer + 1) - 1);
    } else {
        SetSortOrder(BoardGeometry::GetLayerDepth(layer) + plus);
    }
}

void GameBlock::SetSortOrder(int order) {
    if (platform::SortingGroup* group = sort.get(); group != nullptr && group->sortingOrder() != order) group->setSortingOrder(order);
}

int GameBlock::SortOrder() const {
    const platform::SortingGroup* group = sort.get();
    return group != nullptr ? group->sortingOrder() : 0;
}

// ---------------------------------------------------------------------------------------------
// Hits

void GameBlock::PlayEatAnimation(int x, int y) {
    eatDuration = GameUitil::GetEatDuration(element, 1);
    if (m_blockTransform.get() == nullptr) return;  // no view: nothing to show
    if (element == GameElements::Block && hitBy == HitType::MergeBomb) return;
    if (element == GameElements::UnderCreamCan && hp == 1) RefreshOrder(y, 100);
    const std::string sound = GameUitil::GetEatAudioStr(element, hp);
    const std::string effect = GameUitil::GetEatEffectStr(element, color, hp);
    const std::string clip = GameUitil::GetEatAnimStr(element, hp);
    const float delay = GameUitil::GetEatEffectDelay(element, hp);
    if (!clip.empty()) {
        PlayAnimation(clip);
    } else if (hp == 1) {
        SetVisible(false);
    }
    const bool blank = std::all_of(effect.begin(), effect.end(), [](char c) { return c == ' '; });
    const BoardHost* logic = BoardHost::Current();
    if (!blank && !GameRule::IsBomb(element) && logic != nullptr && logic->ParticleNode() && EffectManager::Instance != nullptr) {
        auto played = EffectManager::Instance->CreateEffect<ParticleEffect>(effect);
        played->SetTarget(*logic->ParticleNode())
            .SetLocalPosition({std::trunc(BoardGeometry::GetXPos(static_cast<float>(x))), -std::trunc(BoardGeometry::GetYPos(static_cast<float>(y))), 0.0f})
            .SetScale(BLOCK_SCALE)
            .SetAudio(sound)
            .SetDelay(delay);
        played->Play();
    }
    // Not there yet: the cream can's opening effect and its flying lid, which come with the board
    // effects.
    if (element == GameElements::Cake) GameAudioManager::PlaySound("sound_fourflowerhpdown");
}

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
    if (platform::Transform* pic = picNode.get()) pic->gameObject().setActive(false);
    // The picture is held weakly: the piece may have another view by then.
    auto done = [pic = picNode, callBack = std::move(callBack)] {
        if (platform::Transform* node = pic.get()) node->gameObject().setActive(true);
        if (callBack) callBack();
    };
    if (!effect.empty() && effectNode && EffectManager::Instance != nullptr) {
        auto played = EffectManager::Instance->CreateEffect<ParticleEffect>(effect);
        played->SetTarget(*effectNode).SetScale(BLOCK_SCALE).SetCallBack(std::move(done), wait);
        played->Play();
    } else {
        // A special without a creation effect (or no effect layer) still calls back after its wait.
        Timer::AddDelayFunc(wait, std::move(done));
    }
    return wait;
}

void GameBlock::Print(const std::string& tag) const {
    if (const platform::SceneObject* view = m_blockTransform.get()) {
        GameDebug::Log("Block", "Tag = " + tag + " InstanceId = " + std::to_string(view->instanceId()));
    }
}

// ---------------------------------------------------------------------------------------------
// Placement

void GameBlock::SetVisible(bool val) {
    m_visible = val;
    if (platform::SceneObject* view = m_blockTransform.get()) view->setActive(val);
}

void GameBlock::SetTransPosition(const platform::Vector3& pos) {
    platform::SceneObject* view = m_blockTransform.get();
    if (view == nullptr) return;
    platform::Transform& t = view->transform();
    if ((t.localPosition() - pos).sqrMagnitude() < 1e-10f) return;
    t.setLocalPosition(pos);
    if (!Drawing) WakeDrawing();
}

void GameBlock::SetTransScale(const platform::Vector3& scale) {
    if (!Drawing) WakeDrawing();
    m_scale = scale;
    m_restScale = (scale - BLOCK_SCALE).sqrMagnitude() < 1e-10f;
    if (platform::SceneObject* view = m_blockTransform.get()) view->transform().setLocalScale(scale);
}

void GameBlock::SetTransRotation(const platform::Vector3& rotation) {
    if (platform::SceneObject* view = m_blockTransform.get()) view->transform().setLocalEulerAngles(rotation);
}

void GameBlock::RefreshPosition(int x, int y) {
    m_viewCell = Position(x, y);
    SetTransPosition({BoardGeometry::GetXPos(static_cast<float>(x)) + static_cast<float>(x_move),
                      -(BoardGeometry::GetYPos(static_cast<float>(y)) + static_cast<float>(y_move)), 0.0f});
}

void GameBlock::CreateMirror() {
    ++m_mirrors;
    WakeDrawing();
    platform::SceneObject* view = m_blockTransform.get();
    BoardHost* logic = DrawingBoard();
    if (m_mirrorTrans || view == nullptr || logic == nullptr) return;
    platform::SceneObject& mirror = platform::Scene::instantiate(*view, logic->CapsNode());
    mirror.transform().setLocalPosition(view->transform().localPosition());
    mirror.transform().setLocalRotation(view->transform().localRotation());
    mirror.transform().setLocalScale(view->transform().localScale());
    for (platform::SpriteRenderer* sprite : mirror.getComponentsInChildren<platform::SpriteRenderer>(true)) {
        sprite->setMaskInteraction(platform::SpriteMaskInteraction::VisibleInside);
    }
    m_mirrorTrans = &mirror;
}

void GameBlock::DestroyMirror() {
    platform::SceneObject* mirror = m_mirrorTrans.get();
    if (mirror != nullptr) {
        mirror->setActive(false);
        platform::Scene::destroy(*mirror);
    }
    m_mirrorTrans.reset();
}

void GameBlock::SetMaskAble(bool enable) {
    if (!Drawing) WakeDrawing();
    std::vector<platform::SpriteRenderer*> sprites;
    if (picNode) AppExtensions::FindComponents<platform::SpriteRenderer>(picNode.get(), sprites);
    if (effectNode) AppExtensions::FindComponents<platform::SpriteRenderer>(effectNode.get(), sprites);
    RefreshOrder(0, enable ? -1 : 0);
    m_masked = enable;
    const auto mode = enable ? platform::SpriteMaskInteraction::VisibleInside : platform::SpriteMaskInteraction::None;
    for (platform::SpriteRenderer* sprite : sprites) {
        if (sprite->maskInteraction() != mode) sprite->setMaskInteraction(mode);
    }
}

// ---------------------------------------------------------------------------------------------
// The impact shove

void GameBlock::AddImpact(platform::Vector2 bombSpeed, float delay, float power) {
    if (m_impactStartTime > 0.0f) return;
    WakeDrawing();
    const float now = area != nullptr ? area->CurTime : 0.0f;
    m_impactMoveSpeed = bombSpeed;
    const float k = -2.5f * power;
    m_impactMoveAcc = {k * bombSpeed.x, k * bombSpeed.y};
    m_impactStartTime = now + delay + 0.05f;
    const float speed = std::sqrt(bombSpeed.x * bombSpeed.x + bombSpeed.y * bombSpeed.y);
    const float acc = std::sqrt(m_impactMoveAcc.x * m_impactMoveAcc.x + m_impactMoveAcc.y * m_impactMoveAcc.y);
    m_impactEndTime = m_impactStartTime + 2.0f * speed / acc;
    m_impactStartPos = {};
    m_impactMove = {};
}

void GameBlock::UpdateImpact() {
    const float now = area != nullptr ? area->CurTime : 0.0f;
    const float t = now - m_impactStartTime;
    passTime = t;
    if (t > 0.0f) {
        m_impactMove = {m_impactStartPos.x + m_impactMoveSpeed.x * t + m_impactMoveAcc.x * t * t / 2.0f,
                        m_impactStartPos.y + m_impactMoveSpeed.y * t + m_impactMoveAcc.y * t * t / 2.0f};
    }
    if (now > m_impactEndTime || std::isnan(m_impactEndTime)) {
        bImpactEnd = true;
        m_impactStartTime = 0.0f;
        m_impactMove = {};
        m_impactMoveSpeed = {};
        m_impactStartPos = {};
    }
    if (platform::Transform* pic = picNode.get()) pic->setLocalPosition({m_impactMove.x / 100.0f, -m_impactMove.y / 100.0f, 0.0f});
}

platform::SceneObject* GameBlock::Picture() const { return picNode ? &picNode->gameObject() : nullptr; }

void GameBlock::WakeDrawing() {
    m_needsDraw = true;
    ++s_drawWakes;
}

}  // namespace tovanest
