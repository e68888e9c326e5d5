/*
 * Draws a board piece with views taken from the pool. Build picks a prefab for the piece's element
 * and caches the parts of the new view in the piece's GameBlockParts; the clip, sprite, hit and
 * placement methods then work through those cached references. A part that is absent is skipped,
 * so these calls also work on a piece without a view. Free undoes what the drawing changed, hands
 * the views back and clears the references, which must happen before the piece is built again for
 * another use.
 */
#include "board_view/PooledBlockView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/BoardGeometry.h"
#include "board/BoardHost.h"
#include "board/GameRule.h"
#include "board/hits/GameUitil.h"
#include "board_view/BoardViewPool.h"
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

namespace {

// The board the piece is drawn on: the running level's, when it has its board template.
BoardHost* DrawingBoard() {
    BoardHost* logic = BoardHost::Current();
    // A board without its caps node counts as no board, because views and mirrors are parented to
    // that node.
    return logic != nullptr && logic->CapsNode() ? logic : nullptr;
}

void ShowChild(platform::Transform* root, std::string_view name, bool shown) {
    // A child that the prefab does not have is ignored, so callers can name children without
    // checking first.
    if (platform::Transform* child = AppExtensions::FindTransform(root, name)) child->gameObject().setActive(shown);
}

platform::SpriteRenderer* ChildSprite(platform::Transform* root, std::string_view name) {
    return AppExtensions::FindComponent<platform::SpriteRenderer>(root, name);
}

platform::AnimationClip* HeldClip(platform::Animation& player, const std::string& name) { return GameBlock::HeldClip(player, name); }

platform::SceneObject* CreateView(const std::string& name) {
    BoardHost* logic = DrawingBoard();
    platform::SceneObject* view = logic != nullptr ? BoardViewPool::Create(name, logic->CapsNode()) : nullptr;
    // Null means there is no drawing board, or the pool had no such view; Build then stores an
    // empty reference and the piece stays undrawn.
    if (view == nullptr) return nullptr;
    view->transform().setLocalPosition(GameBlock::NewViewPosition);
    view->transform().setLocalScale(GameBlock::BLOCK_SCALE);
    view->setActive(true);
    return view;
}

void FreeView(GameBlockParts& parts, platform::Ref<platform::SceneObject>& view, bool reset) {
    // The field is cleared with the hand-back: a view in the pool may go to another piece.
    if (platform::SceneObject* object = view.get()) BoardViewPool::Free(*object, reset);
    // `blockTransform` refers to the same object as one of the two view fields. It is cleared as
    // well, or the piece would go on moving a view that the pool has taken back.
    if (parts.blockTransform.get() == view.get()) parts.blockTransform.reset();
    view.reset();
}

void ForgetParts(GameBlockParts& parts) {
    // Only references into the view are dropped here; the view fields themselves and the mirror
    // are left to their own release steps.
    parts.sort.reset();
    parts.animation.reset();
    parts.animAgile.reset();
    parts.agileBlock.reset();
    parts.mainIcon.reset();
    parts.outLine.reset();
    parts.outLineAnimation.reset();
    parts.subIcon.reset();
    parts.picNode.reset();
    parts.effectNode.reset();
}

void LookUpParts(GameBlockParts& parts, const platform::Vector3& scale) {
    // Forgetting first keeps a part that the new prefab lacks from still pointing into the
    // previous view.
    ForgetParts(parts);
    platform::SceneObject* view = parts.blockTransform.get();
    if (view == nullptr) return;
    platform::Transform* root = &view->transform();
    parts.sort = view->getComponent<platform::SortingGroup>();
    parts.animation = AppExtensions::FindComponent<platform::Animation>(root, "Ani");
    parts.mainIcon = ChildSprite(root, "Icon");
    parts.outLine = ChildSprite(root, "OutLine");
    if (parts.outLine) parts.outLineAnimation = parts.outLine->gameObject().getComponent<platform::Animation>();
    if (parts.animation) parts.animAgile = parts.animation->gameObject().getComponent<UIAgileObject>();
    parts.agileBlock = view->getComponent<UIAgileObject>();
    parts.picNode = AppExtensions::FindTransform(root, "Ani/G-PIC");
    parts.effectNode = AppExtensions::FindTransform(root, "Ani/G-VFX");
    // The view starts with the scale the piece already has, which replaces the resting scale set
    // by CreateView.
    root->setLocalScale(scale);
    // PlayGenerateEffect hides this node, so a newly bound view has its picture switched on again.
    if (platform::Transform* pic = parts.picNode.get()) pic->gameObject().setActive(true);
}

}  // namespace

PooledBlockView& PooledBlockView::Instance() {
    static PooledBlockView view;
    return view;
}

// ---------------------------------------------------------------------------------------------
// Life cycle

bool PooledBlockView::Build(GameBlock& block) {
    BoardHost* logic = DrawingBoard();
    // Without a drawing board nothing is changed, and false tells the caller that no view was
    // built.
    if (logic == nullptr) return false;
    GameBlockParts& p = block.Parts();
    const std::string name = GameUitil::GetElementPrefabName(block.Element(), logic->HostedArea()->ElementLayerIndex);
    // A piece has at most one of each view kind. Any prefab other than "Block" releases both old
    // views and takes a new special one, even when the name is the same as before.
    if (name != "Block") {
        FreeView(p, p.specialTrans, true);
        FreeView(p, p.normalTrans, true);
        p.specialTrans = CreateView(name);
        p.blockTransform = p.specialTrans;
    } else {
        FreeView(p, p.specialTrans, false);
        // The normal view is kept between builds: a plain piece that is built again reuses it and
        // only has its parts looked up afresh.
        if (!p.normalTrans) p.normalTrans = CreateView(name);
        p.blockTransform = p.normalTrans;
    }
    LookUpParts(p, block.Scale());
    return true;
}

void PooledBlockView::Free(GameBlock& block) {
    GameBlockParts& p = block.Parts();
    // Stopping the clips and resetting the sprites needs the cached parts, so this runs before the
    // views are released and the parts forgotten.
    if (p.animation) {
        if (UIAgileObject* agile = p.animAgile.get()) agile->Stop(false);
        StopAnim(block);
    }
    if (UIAgileObject* agile = p.agileBlock.get()) agile->Stop(false);
    if (platform::SpriteRenderer* icon = p.mainIcon.get()) {
        // Handing a view back with a reset concerns its transform only, so the icon's colour, size
        // and draw mode are put right here before another piece can receive the view.
        icon->setColor(platform::Color::white());
        icon->setSize({1.1f, 1.1f});
        icon->setDrawMode(platform::SpriteDrawMode::Simple);
    }
    if (platform::SpriteRenderer* line = p.outLine.get()) line->gameObject().setActive(false);
    platform::SceneObject* current = p.blockTransform.get();
    if (current != nullptr) {
        current->setActive(false);
        current->transform().setLocalPosition(GameBlock::FreeViewPosition);
    }
    FreeView(p, p.specialTrans, true);
    FreeView(p, p.normalTrans, true);
    // The mirror is a direct scene copy rather than a pooled view, so it is destroyed instead of
    // handed back.
    DestroyMirror(block);
    p.blockTransform.reset();
    ForgetParts(p);
}

// ---------------------------------------------------------------------------------------------
// Clips

void PooledBlockView::PlayAnimation(GameBlock& block, const std::string& animName) {
    platform::Animation* player = block.Parts().animation.get();
    // A clip the player does not hold leaves the running clip and the pose untouched.
    if (player == nullptr || HeldClip(*player, animName) == nullptr) return;
    // A clip that is already running goes on from where it is; asking again does not restart it.
    if (player->isPlaying(animName)) return;
    if (animName == "DropDown" && player->isPlaying()) return;  // a landing never cuts another clip
    // A clip that is cut short can leave its node moved, turned or scaled, so the pose is cleared
    // before the next one starts.
    ResetAnimation(block);
    // StopAnim and ResetClipScale leave the player disabled, so it has to be enabled before it
    // plays.
    player->setEnabled(true);
    player->stop(animName);
    player->play(animName);
}

void PooledBlockView::StopAnim(GameBlock& block) {
    if (platform::Animation* player = block.Parts().animation.get()) {
        player->stop();
        player->setEnabled(false);
    }
    // The reset comes after the stop, so the stopped clip cannot write its pose over it.
    ResetAnimation(block);
}

void PooledBlockView::ResetAnimation(GameBlock& block) {
    platform::Animation* player = block.Parts().animation.get();
    if (player == nullptr) return;
    platform::Transform& node = player->gameObject().transform();
    // These are the values of the node that carries the player, not of the piece's place on the
    // board.
    node.setLocalPosition({});
    node.setLocalEulerAngles({});
    node.setLocalScale({1.0f, 1.0f, 1.0f});
}

void PooledBlockView::ResetClipScale(GameBlock& block) {
    if (platform::Animation* player = block.Parts().animation.get()) {
        // Disabling the player keeps a clip from writing the scale again; position and rotation
        // stay as the clip left them.
        player->setEnabled(false);
        player->gameObject().transform().setLocalScale({1.0f, 1.0f, 1.0f});
    }
}

void PooledBlockView::PlayOutLine(GameBlock& block) {
    platform::SpriteRenderer* line = block.Parts().outLine.get();
    if (line == nullptr) return;
    line->gameObject().setActive(true);
    platform::Animation* player = block.Parts().outLineAnimation.get();
    // The outline is shown even when its clip is missing; it is then simply still.
    if (player != nullptr && HeldClip(*player, "Help_OutLine") != nullptr) player->play("Help_OutLine");
}

void PooledBlockView::StopOutLine(GameBlock& block) {
    platform::SpriteRenderer* line = block.Parts().outLine.get();
    if (line == nullptr) return;
    if (platform::Animation* player = block.Parts().outLineAnimation.get()) player->stop();
    line->gameObject().setActive(false);
}

// ---------------------------------------------------------------------------------------------
// Sprites and order

void PooledBlockView::RefreshSprite(GameBlock& block) {
    // `sort` is filled in by LookUpParts, so it serves as the sign that a view with a sorting
    // group is bound.
    if (block.Parts().sort) block.SetIcon(GameUitil::GetElementImgStr(block.Element(), block.color, block.hp));
}

void PooledBlockView::SetIcon(GameBlock& block, const std::string& icon) {
    GameBlockParts& p = block.Parts();
    platform::SceneObject* view = p.blockTransform.get();
    if (view == nullptr) return;
    platform::Transform* root = &view->transform();
    // Each icon change hides the outline, so a hint glow has to be started again through
    // PlayOutLine.
    if (platform::SpriteRenderer* line = p.outLine.get()) line->gameObject().setActive(false);
    platform::SpriteRenderer* main = p.mainIcon.get();
    // The piece's own names, as the element's rules below read them.
    const GameElements element = block.Element();
    const int hp = block.hp;
    // A reference, not a copy: the ice cage case below changes the piece's own colour through it.
    TBlockColor& color = block.color;
    const GameElements subElement = block.subElement;
    const TBlockColor subElementColor = block.subElementColor;
    const int subElementHp = block.subElementHp;
    // These are references to the cached parts, so a case that assigns one changes which part
    // later calls work on.
    platform::Ref<platform::SpriteRenderer>& mainIcon = p.mainIcon;
    platform::Ref<platform::SpriteRenderer>& subIcon = p.subIcon;
    platform::Ref<platform::SpriteRenderer>& outLine = p.outLine;
    platform::Ref<platform::Animation>& m_animation = p.animation;
    constexpr platform::Vector3 BLOCK_SCALE = GameBlock::BLOCK_SCALE;
    using E = GameElements;
    switch (element) {
        case E::Vase:
        case E::Pumpkin: {
            // The main icon is made transparent and the children show the hits instead: the 2
            // child at hp 2, the 1 child at hp 1, and neither at another value.
            if (main != nullptr) AppExtensions::SetAlpha(main, 0.0f);
            const bool vase = element == E::Vase;
            ShowChild(root, vase ? "Sprite2" : "SpriteHp2", hp == 2);
            ShowChild(root, vase ? "Sprite1" : "SpriteHp1", hp == 1);
            break;
        }
        case E::IceCage: {
            subIcon = ChildSprite(root, "Color");
            // A cage that hides a matchable element takes that element's colour, so the piece's
            // colour agrees with the picture drawn inside it.
            if (color != subElementColor && GameRule::IsMatchElement(subElement)) color = subElementColor;
            // The inner picture is chosen from the hidden element's own colour and hits, while
            // `icon` dresses the cage in front and, with "_back" added, behind.
            if (subIcon) AppExtensions::SetSprite(subIcon.get(), GameUitil::GetElementImgStr(subElement, subElementColor, subElementHp));
            if (main != nullptr) AppExtensions::SetSprite(main, icon);
            if (platform::SpriteRenderer* back = ChildSprite(root, "IconBack")) AppExtensions::SetSprite(back, icon + "_back");
            break;
        }
        case E::UnderCreamCan:
            // Only hp 2 shows the closed can; every other value shows it open, with the alpha
            // restored in case it had been faded.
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
            // This element's clips are looked up on the view's root rather than on "Ani", and the
            // cached player is replaced, so PlayAnimation and StopAnim use this one from here on.
            m_animation = view->getComponent<platform::Animation>();
            platform::Animation* player = m_animation.get();
            if (player == nullptr) break;
            // The player may still be disabled by an earlier stop, and would then not run the open
            // or close clip.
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
                // The cached main icon moves to the bag being shown, so later work on the icon,
                // such as the colour reset in Free, reaches that sprite. Outside 1 to 3 the
                // previous one stays.
                if (platform::SpriteRenderer* bag = ChildSprite(root, "luckybag" + std::to_string(hp))) mainIcon = bag;
            }
            // The lids go with the last bag: at hp 1 both lids and luckybag1 show, while at hp 3
            // only luckybag3 does.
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
            // The door effect belongs to hp 1 alone and needs both a particle layer and the effect
            // manager; without them the picture is still updated.
            if (hp == 1 && logic != nullptr && logic->ParticleNode() && EffectManager::Instance != nullptr) {
                auto door = EffectManager::Instance->CreateEffect<ParticleEffect>("Effect_CakeDoor");
                door->SetTarget(*logic->ParticleNode()).SetPosition(view->transform().position()).SetScale(BLOCK_SCALE);
                door->Play();
            } else if (hp == 3) {
                // At hp 3 the clip is rewound and the layer's alpha restored, so a reused view
                // does not begin with the look of an earlier hit.
                if (platform::Animation* player = m_animation.get(); player != nullptr && HeldClip(*player, "Ani_Cake3") != nullptr) {
                    AnimationExtensions::ResetAnimation(player, "Ani_Cake3");
                }
                if (platform::SpriteRenderer* layer = ChildSprite(root, "cake2_1")) AppExtensions::SetAlpha(layer, 1.0f);
            }
            break;
        }
        // Nothing is drawn for this element; the case keeps it from taking the default icon.
        case E::GameAreaSeed: break;
        default:
            if (main != nullptr) AppExtensions::SetSprite(main, icon);
            // The outline sprite is named after the icon, so an empty icon would give the bare
            // name "_color".
            if (element == E::Block && !icon.empty()) {
                if (platform::SpriteRenderer* line = outLine.get()) AppExtensions::SetSprite(line, icon + "_color");
            }
            break;
    }
}

void PooledBlockView::RefreshOrder(GameBlock& block, int, int plus) {
    const BoardHost* logic = BoardHost::Current();
    // The piece's own board comes first, then the running one; with neither, layer 0 is used.
    const GameArea* board = block.area != nullptr ? block.area : logic != nullptr ? logic->HostedArea() : nullptr;
    const int layer = board != nullptr ? board->GetElementLayerIndex(block.Element()) : 0;
    if (GameRule::IsBomb(block.Element())) {
        // A bomb sits just below the next layer and ignores `plus`: if that layer starts at 300,
        // the bomb gets 299.
        SetSortOrder(block, BoardGeometry::GetLayerDepth(layer + 1) - 1);
    } else {
        SetSortOrder(block, BoardGeometry::GetLayerDepth(layer) + plus);
    }
}

void PooledBlockView::SetSortOrder(GameBlock& block, int order) {
    // An unchanged order is not written again, which makes repeated refreshes cheap.
    if (platform::SortingGroup* group = block.Parts().sort.get(); group != nullptr && group->sortingOrder() != order) {
        group->setSortingOrder(order);
    }
}

// ---------------------------------------------------------------------------------------------
// Hits

void PooledBlockView::PlayEat(GameBlock& block, int x, int y) {
    const GameElements element = block.Element();
    const int hp = block.hp;
    // A plain block hit by a merge bomb plays nothing here: no clip, sound or particle, and it is
    // not hidden.
    if (element == GameElements::Block && block.hitBy == HitType::MergeBomb) return;
    // The can is raised by 100 within its layer for its last hit, so that it draws over its
    // neighbours.
    if (element == GameElements::UnderCreamCan && hp == 1) block.RefreshOrder(y, 100);
    const std::string sound = GameUitil::GetEatAudioStr(element, hp);
    const std::string effect = GameUitil::GetEatEffectStr(element, block.color, hp);
    const std::string clip = GameUitil::GetEatAnimStr(element, hp);
    const float delay = GameUitil::GetEatEffectDelay(element, hp);
    if (!clip.empty()) {
        block.PlayAnimation(clip);
    } else if (hp == 1) {
        // Without a clip, the piece vanishes at once on its last hit; at hp 2 it stays in view.
        block.SetVisible(false);
    }
    // An empty name counts as blank too, since all_of is true for an empty range.
    const bool blank = std::all_of(effect.begin(), effect.end(), [](char c) { return c == ' '; });
    const BoardHost* logic = BoardHost::Current();
    if (!blank && !GameRule::IsBomb(element) && logic != nullptr && logic->ParticleNode() && EffectManager::Instance != nullptr) {
        // The hit sound travels with the effect, so a piece without an effect, or a bomb, plays no
        // sound from this call. The position is cut to whole units and y is negated because rows
        // grow downward: 12.7 down becomes -12.
        auto played = EffectManager::Instance->CreateEffect<ParticleEffect>(effect);
        played->SetTarget(*logic->ParticleNode())
            .SetLocalPosition({std::trunc(BoardGeometry::GetXPos(static_cast<float>(x))), -std::trunc(BoardGeometry::GetYPos(static_cast<float>(y))), 0.0f})
            .SetScale(GameBlock::BLOCK_SCALE)
            .SetAudio(sound)
            .SetDelay(delay);
        played->Play();
    }
    // Not there yet: the cream can's opening effect and its flying lid, which come with the board
    // effects.
    if (element == GameElements::Cake) GameAudioManager::PlaySound("sound_fourflowerhpdown");
}

void PooledBlockView::PlayGenerateEffect(GameBlock& block, const std::string& effect, float wait, std::function<void()> callBack) {
    GameBlockParts& p = block.Parts();
    // The picture stays hidden while the creation effect plays, and `done` shows it again before
    // the caller's callback runs.
    if (platform::Transform* pic = p.picNode.get()) pic->gameObject().setActive(false);
    // The picture is held weakly: the piece may have another view by then.
    auto done = [pic = p.picNode, callBack = std::move(callBack)] {
        if (platform::Transform* node = pic.get()) node->gameObject().setActive(true);
        if (callBack) callBack();
    };
    if (!effect.empty() && p.effectNode && EffectManager::Instance != nullptr) {
        auto played = EffectManager::Instance->CreateEffect<ParticleEffect>(effect);
        // `done` is moved into just one of the two branches, so the callback is scheduled once.
        played->SetTarget(*p.effectNode).SetScale(GameBlock::BLOCK_SCALE).SetCallBack(std::move(done), wait);
        played->Play();
    } else {
        // A special without a creation effect (or no effect layer) still calls back after its wait.
        Timer::AddDelayFunc(wait, std::move(done));
    }
}

void PooledBlockView::Print(const GameBlock& block, const std::string& tag) {
    // A piece without a view logs nothing, because the line is identified by the view's instance
    // id.
    if (const platform::SceneObject* view = block.Parts().blockTransform.get()) {
        GameDebug::Log("Block", "Tag = " + tag + " InstanceId = " + std::to_string(view->instanceId()));
    }
}

// ---------------------------------------------------------------------------------------------
// Placement

void PooledBlockView::SetVisible(GameBlock& block, bool shown) {
    if (platform::SceneObject* view = block.Parts().blockTransform.get()) view->setActive(shown);
}

bool PooledBlockView::SetPosition(GameBlock& block, const platform::Vector3& pos) {
    platform::SceneObject* view = block.Parts().blockTransform.get();
    if (view == nullptr) return false;
    platform::Transform& t = view->transform();
    // The limit is on the squared distance, so a move shorter than 0.00001 units is dropped. False
    // therefore means either no view or no real change.
    if ((t.localPosition() - pos).sqrMagnitude() < 1e-10f) return false;
    t.setLocalPosition(pos);
    return true;
}

void PooledBlockView::SetScale(GameBlock& block, const platform::Vector3& scale) {
    if (platform::SceneObject* view = block.Parts().blockTransform.get()) view->transform().setLocalScale(scale);
}

void PooledBlockView::SetRotation(GameBlock& block, const platform::Vector3& rotation) {
    if (platform::SceneObject* view = block.Parts().blockTransform.get()) view->transform().setLocalEulerAngles(rotation);
}

void PooledBlockView::PlaceOnCell(GameBlock& block, int x, int y) {
    // The piece's offsets are added before y is turned over, so a positive `y_move` shifts the
    // piece down, as a higher row does.
    block.SetTransPosition({BoardGeometry::GetXPos(static_cast<float>(x)) + static_cast<float>(block.x_move),
                            -(BoardGeometry::GetYPos(static_cast<float>(y)) + static_cast<float>(block.y_move)), 0.0f});
}

void PooledBlockView::CreateMirror(GameBlock& block) {
    GameBlockParts& p = block.Parts();
    platform::SceneObject* view = p.blockTransform.get();
    BoardHost* logic = DrawingBoard();
    // A piece has one mirror at a time; a second call keeps the first instead of leaving it in the
    // scene without an owner.
    if (p.mirrorTrans || view == nullptr || logic == nullptr) return;
    platform::SceneObject& mirror = platform::Scene::instantiate(*view, logic->CapsNode());
    // The mirror starts exactly over the piece, and moving it to another place is left to the
    // caller.
    mirror.transform().setLocalPosition(view->transform().localPosition());
    mirror.transform().setLocalRotation(view->transform().localRotation());
    mirror.transform().setLocalScale(view->transform().localScale());
    for (platform::SpriteRenderer* sprite : mirror.getComponentsInChildren<platform::SpriteRenderer>(true)) {
        // Each sprite of the copy is drawn only inside a sprite mask, so the mirror can be seen
        // just where a mask covers it.
        sprite->setMaskInteraction(platform::SpriteMaskInteraction::VisibleInside);
    }
    p.mirrorTrans = &mirror;
}

void PooledBlockView::DestroyMirror(GameBlock& block) {
    GameBlockParts& p = block.Parts();
    platform::SceneObject* mirror = p.mirrorTrans.get();
    if (mirror != nullptr) {
        // Hiding it first takes the mirror off the screen even if the destruction takes effect
        // later.
        mirror->setActive(false);
        platform::Scene::destroy(*mirror);
    }
    // Clearing the reference lets CreateMirror make a new copy.
    p.mirrorTrans.reset();
}

void PooledBlockView::SetMask(GameBlock& block, bool enable) {
    GameBlockParts& p = block.Parts();
    std::vector<platform::SpriteRenderer*> sprites;
    // Only sprites below the picture and effect nodes are changed. Either node may be missing, and
    // the list then holds the sprites of the other or stays empty.
    if (p.picNode) AppExtensions::FindComponents<platform::SpriteRenderer>(p.picNode.get(), sprites);
    if (p.effectNode) AppExtensions::FindComponents<platform::SpriteRenderer>(p.effectNode.get(), sprites);
    const auto mode = enable ? platform::SpriteMaskInteraction::VisibleInside : platform::SpriteMaskInteraction::None;
    for (platform::SpriteRenderer* sprite : sprites) {
        // Sprites already in the wanted mode are left alone, so calling this repeatedly costs
        // little.
        if (sprite->maskInteraction() != mode) sprite->setMaskInteraction(mode);
    }
}

void PooledBlockView::SetPictureOffset(GameBlock& block, const platform::Vector3& offset) {
    // Only the picture node moves; the view's own position, which SetPosition compares against,
    // stays the same.
    if (platform::Transform* pic = block.Parts().picNode.get()) pic->setLocalPosition(offset);
}

}  // namespace tovanest
