/*
 * Builds the curtain picture for a rectangle of cells out of one small template and keeps its goal
 * counter current. RefreshGraphics finds the board's curtain record by the view's cell, and two
 * flags on that record steer it: needProcessCollect asks for a counter update, inited tells that
 * the picture has been stretched. InitCurtain measures the rectangle, moves the far pieces out,
 * copies the middle ones and centres the goal. The record has to be on the hosted board before a
 * refresh, or the view hides itself.
 */
#include "board_view/LayerItemCurtain.h"

#include <string>

#include "board/GameArea.h"
#include "board/BoardHost.h"
#include "board/hits/GameUitil.h"
#include "board_view/LayerParts.h"
#include "platform/anim/Animation.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"

namespace tovanest {

namespace {

constexpr float kCell = 1.1f;  // one cell in template units

// Looked up afresh on each call, so no pointer to the record is kept between refreshes. Null
// without a host, without a hosted area, or when GetBlock has nothing for the cell.
stage::Curtain* CurtainAt(const Position& cell) {
    BoardHost* logic = BoardHost::Current();
    if (logic == nullptr || logic->HostedArea() == nullptr) return nullptr;
    return logic->HostedArea()->Curtains.GetBlock(cell.x, cell.y);
}

// Both overloads skip a null part, so a piece missing from the template does not stop the rest of
// the layout.
void Place(platform::Component* part, platform::Vector3 at) {
    if (part != nullptr) part->gameObject().transform().setLocalPosition(at);
}
void Place(const platform::Ref<platform::SceneObject>& node, platform::Vector3 at) {
    if (platform::SceneObject* object = node.get()) object->transform().setLocalPosition(at);
}

// A copy of the part under the same parent, at that local position.
void CopyAt(const platform::SceneObject& original, platform::Vector3 at) {
    platform::Transform* parent = original.transform().parent();
    platform::SceneObject& copy = platform::Scene::instantiate(original, parent);
    // Name and scale are set from the original again, so a copy differs from it in position alone.
    copy.setName(original.name());
    copy.transform().setLocalPosition(at);
    copy.transform().setLocalScale(original.transform().localScale());
}

}  // namespace

LayerItemCurtain::LayerItemCurtain(Position position) : LayerItem(GameElements::Curtain, position) {
    const platform::SceneObject* root = item.get();
    // Without a template all the part references stay empty, and the later steps pass over them.
    if (root == nullptr) return;
    curtainClose = LayerParts::Node(root, "Close");
    const platform::SceneObject* close = curtainClose.get();
    c_lt = LayerParts::Part<platform::SpriteRenderer>(close, "LeftTop");
    c_lm = LayerParts::Part<platform::SpriteRenderer>(close, "LeftMid");
    c_lb = LayerParts::Part<platform::SpriteRenderer>(close, "LeftBot");
    c_mt = LayerParts::Part<platform::SpriteRenderer>(close, "MidTop");
    c_mm = LayerParts::Part<platform::SpriteRenderer>(close, "MidMid");
    c_mb = LayerParts::Part<platform::SpriteRenderer>(close, "MidBot");
    c_rt = LayerParts::Part<platform::SpriteRenderer>(close, "RightTop");
    c_rm = LayerParts::Part<platform::SpriteRenderer>(close, "RightMid");
    c_rb = LayerParts::Part<platform::SpriteRenderer>(close, "RightBot");
    curtainBar = LayerParts::Node(root, "Bar");
    b_m = LayerParts::Part<platform::SpriteRenderer>(curtainBar.get(), "CurtainBarMid");
    b_r = LayerParts::Part<platform::SpriteRenderer>(curtainBar.get(), "CurtainBarRight");
    b_l = LayerParts::Part<platform::SpriteRenderer>(curtainBar.get(), "CurtainBarLeft");
    perview = LayerParts::Node(root, "Perview");
    c_m = LayerParts::Node(root, "Mid");
    c_r = LayerParts::Node(root, "Right");
    collectTrans = LayerParts::Node(root, "Collect");
    collectIcon = LayerParts::Part<platform::SpriteRenderer>(root, "CollectTarget");
    const platform::SceneObject* target = LayerParts::Node(root, "CollectTarget");
    count = LayerParts::Part<platform::Text>(target, "Count");
    collectFinish = LayerParts::Part<platform::SpriteRenderer>(target, "Finished");
    if (target != nullptr) anim = target->getComponent<platform::Animation>();
    // Copies of the references just found, so this has to come after the nine pieces are looked
    // up.
    horMidGroup = {c_lm, c_mm, c_rm};
}

void LayerItemCurtain::RefreshGraphics(GameElements, TBlockColor, int) {
    stage::Curtain* curtain = CurtainAt(m_position);
    if (curtain == nullptr) {
        LayerParts::MissingRecord("curtain", m_position.x, m_position.y);
        SetActive(false);
        return;
    }
    // The request is cleared as it is served, so one change of the count gives one update.
    if (curtain->needProcessCollect) {
        curtain->needProcessCollect = false;
        RefreshCollectTarget(*curtain);
    }
    // The flag sits on the record, not on the view. A second build would add another set of copies
    // on top of the first, since no reference to the copies is kept.
    if (!curtain->inited) {
        InitCurtain(*curtain);
        curtain->inited = true;
    }
}

void LayerItemCurtain::RefreshCollectTarget(const stage::Curtain& curtain) {
    platform::Animation* bump = anim.get();
    // No bump for the first fill, when inited is still false, and a bump already running is not
    // restarted.
    if (bump != nullptr && !bump->isPlaying() && curtain.inited) bump->play();
    // With a target of 10 and 7 collected the label reads "X3"; at 10 or more, left is below 1 and
    // the finished mark replaces the label.
    const int left = curtain.collectItem.targetNum - curtain.collectItem.temp_currentNum;
    platform::Text* label = count.get();
    if (left < 1) {
        LayerParts::Show(label, false);
        LayerParts::Show(collectFinish.get(), true);
    } else {
        if (label != nullptr) label->setText("X" + std::to_string(left));
        LayerParts::Show(label, true);
        LayerParts::Show(collectFinish.get(), false);
    }
}

void LayerItemCurtain::InitCurtain(stage::Curtain& curtain) {
    RefreshCollectTarget(curtain);
    LayerParts::Show(perview, false);
    // Both end cells count, hence the + 1: columns 2 to 6 give w = 5.
    const int w = curtain.pointEnd.x - curtain.pointStart.x + 1;
    const int h = curtain.pointEnd.y - curtain.pointStart.y + 1;
    // Offsets run from the top-left cell. For w = 5 the right end of the bar and the right column
    // go to 4 x 1.1 = 4.4.
    Place(b_r.get(), {(w - 1) * kCell, 0.0f, 0.0f});
    Place(c_r, {(w - 1) * kCell, 0.0f, 0.0f});
    // Rows go down as y falls: for h = 4 the bottom pieces go to -3.3.
    for (const auto& bottom : {c_lb, c_mb, c_rb}) Place(bottom.get(), {0.0f, -(h - 1) * kCell, 0.0f});

    // Rows first, so that each copy of the middle column carries the added rows.
    if (h != 2) {
        // The template's own middle row serves as row 1, so copies start at row 2. For h = 4 there
        // is one, at -2.2; for h = 3 there is none.
        for (int r = 2; r <= h - 2; ++r) {
            for (const auto& part : horMidGroup) {
                if (const platform::SpriteRenderer* sprite = part.get()) CopyAt(sprite->gameObject(), {0.0f, -r * kCell, 0.0f});
            }
        }
    } else {
        // With two rows the top and bottom pieces cover the whole height.
        for (const auto& part : horMidGroup) LayerParts::Show(part.get(), false);
    }
    if (w != 2) {
        if (platform::SpriteRenderer* bar = b_m.get()) {
            // The bar's middle is one sprite stretched, not copied: for w = 5 it is centred at 2.2
            // and scaled to 3, the columns between the two ends.
            bar->gameObject().transform().setLocalPosition({(w - 1) * kCell * 0.5f, 0.0f, 0.0f});
            bar->gameObject().transform().setLocalScale({static_cast<float>(w - 2), 1.0f, 0.0f});
        }
        Place(c_m, {kCell, 0.0f, 0.0f});
        if (const platform::SceneObject* middle = c_m.get(); middle != nullptr && w > 3) {
            // The first middle column stands at 1.1, so w = 5 adds copies at 2.2 and 3.3.
            for (int c = 2; c <= w - 2; ++c) CopyAt(*middle, {c * kCell, 0.0f, 0.0f});
        }
    } else {
        LayerParts::Show(c_m, false);
        LayerParts::Show(b_m.get(), false);
    }
    if (platform::SceneObject* view = item.get()) {
        // The view is anchored on the first cell of the rectangle, which all the offsets above are
        // measured from.
        view->transform().setLocalPosition(LayerParts::CellCentre(curtain.pointStart.x, curtain.pointStart.y));
    }
    const stage::CollectItem& goal = curtain.collectItem;
    if (goal.target != GameElements::None) {
        LayerParts::SetSprite(collectIcon.get(), GameUitil::GetCollectIcon(goal.target, goal.color));
        // The middle of the rectangle: for w = 5 and h = 4 that is (2.2, -1.65).
        Place(collectTrans, {(w - 1) * 0.5f * kCell, -(h - 1) * 0.5f * kCell, 0.0f});
    }
}

}  // namespace tovanest
