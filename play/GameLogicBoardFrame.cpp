// The board's frame: corner pieces drawn into the void positions around the board's shape.

#include <cstddef>
#include <string>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"
#include "board_view/BoardViewPool.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace tovanest {

namespace {

// The template of one quarter of a void position, by which neighbours are present: the side one
// (left or right), the vertical one (above or below) and the diagonal between them; 0 for none.
struct QuarterTemplates {
    int both, sideOnly, verticalOnly, diagonalOnly;
};
struct Quarter {
    int dx, dy;  // the side is (dx, 0), the vertical (0, dy), the diagonal (dx, dy)
    QuarterTemplates templates;
};
// Upper-left, lower-left, upper-right, lower-right: the placement order.
constexpr Quarter kQuarters[4] = {
    {-1, -1, {13, 5, 9, 7}},
    {-1, +1, {16, 6, 2, 4}},
    {+1, -1, {14, 11, 8, 10}},
    {+1, +1, {15, 12, 3, 1}},
};

int TemplateFor(const QuarterTemplates& t, bool side, bool vertical, bool diagonal) {
    if (side && vertical) return t.both;
    if (side) return t.sideOnly;
    if (vertical) return t.verticalOnly;
    if (diagonal) return t.diagonalOnly;
    return 0;
}

}  // namespace

void GameLogic::ProcessAngles4Dir() {
    const GameArea& area = *gameArea;
    auto present = [&area](int x, int y) {
        return BoardGeometry::InUsedRect(Position(x, y)) && area.HasGridDatas(x, y, false);
    };
    for (int x = BoardGeometry::BlockXStart - 1; x <= BoardGeometry::BlockXEnd + 1; ++x) {
        for (int y = BoardGeometry::BlockYStart - 1; y <= BoardGeometry::BlockYEnd + 1; ++y) {
            if (present(x, y)) continue;
            for (const Quarter& q : kQuarters) {
                const int n = TemplateFor(q.templates, present(x + q.dx, y), present(x, y + q.dy),
                                          present(x + q.dx, y + q.dy));
                if (n == 0) continue;
                platform::SceneObject* source = m_angle4DirInstances[static_cast<std::size_t>(n - 1)].get();
                if (source == nullptr) continue;
                platform::SceneObject* piece = BoardViewPool::Copy(*source, m_runtimeZone.get());
                if (piece == nullptr) continue;
                piece->setActive(true);
                m_gridAngles.emplace_back(piece);
                platform::Transform& t = piece->transform();
                t.setLocalScale(GameBlock::BLOCK_SCALE);
                const platform::SpriteRenderer* sprite = piece->getComponent<platform::SpriteRenderer>();
                const float half = sprite != nullptr ? sprite->bounds().size().x / 2.0f : 0.0f;
                t.setLocalPosition({GetXPos(static_cast<float>(x)) + static_cast<float>(q.dx) * half,
                                    -GetYPos(static_cast<float>(y)) - static_cast<float>(q.dy) * half, 0.0f});
            }
        }
    }
}

void GameLogic::ReleaseAngles() {
    for (platform::Ref<platform::SceneObject>& piece : m_gridAngles) {
        if (platform::SceneObject* object = piece.get()) BoardViewPool::Free(*object, false);
    }
    m_gridAngles.clear();
}

}  // namespace tovanest
