// Clips asked of a cell's obstacle views by the obstacle rules: the view that holds the clip plays
// it, and the hats close with their clip once the hat goal is done.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/GameArea.h"
#include "board/GameElements.h"
#include "play/GameLogic.h"
#include "board/GameRule.h"
#include "board_view/LayerItem.h"
#include "board/stage/StageData.h"

namespace tovanest {
namespace {

using E = GameElements;

// A view that writes down every clip asked of it and answers a fixed length.
class RecordingView : public LayerItem {
public:
    // The position handed to the base is always (0, 0), whatever cell the view is put on. The log
    // is shared by reference, so entries of several views keep the order in which they were asked.
    RecordingView(E element, float length, std::vector<std::string>& log, std::string tag)
        : LayerItem(element, Position(0, 0)), m_length(length), m_log(log), m_tag(std::move(tag)) {}
    UseLayerType GetLayerType() const override { return LayerItem::GetLayerType(m_element); }
    // A length of 0 stands for a view without the clip. The completion callback is ignored and
    // never runs.
    float PlayAnimation(const std::string& name, std::function<void()>) override {
        m_log.push_back(m_tag + " " + name);
        return m_length;
    }

private:
    float m_length;
    std::vector<std::string>& m_log;
    std::string m_tag;
};

class GameLogicLayerClipsTest : public ::testing::Test {
protected:
    // Sets up the three things the lookups go through: the element's layer index, its entry in the
    // cell data and the view on that layer. Cell data is created just once, so a second element on
    // the same cell joins the first.
    void Put(int x, int y, E element, float length, const std::string& tag) {
        const int layer = GameRule::GetElementLayer(element);
        logic.gameArea->ElementLayerIndex[static_cast<std::size_t>(element)] = layer;
        auto& cell = logic.gameArea->GridDatas[x][y];
        if (!cell) cell = std::make_unique<StageData::DataItem>(StageData::DataItem::CreateOne());
        cell->Grids[static_cast<std::size_t>(layer)].element = element;
        cell->Grids[static_cast<std::size_t>(layer)].hp = 1;
        logic.m_gridImgs[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].SetView(
            layer, std::make_unique<RecordingView>(element, length, log, tag));
    }

    GameLogic logic;
    std::vector<std::string> log;
};

// The cage lies above the ice and is asked first; its answer of 0 passes the clip down, and the
// ice's 0.5 is returned.
TEST_F(GameLogicLayerClipsTest, TheTopmostViewThatPlaysTheClipTakesIt) {
    Put(2, 3, E::Ice, 0.5f, "ice");
    Put(2, 3, E::Cage, 0.0f, "cage");
    ASSERT_GT(GameRule::GetElementLayer(E::Cage), GameRule::GetElementLayer(E::Ice));
    EXPECT_FLOAT_EQ(logic.PlayCellAnimation(2, 3, "Shake"), 0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"cage Shake", "ice Shake"}));

    log.clear();
    EXPECT_FLOAT_EQ(logic.PlayLayerAnimation(2, 3, E::Cage, "Open"), 0.0f);
    EXPECT_EQ(log, std::vector<std::string>{"cage Open"}) << "only the element's own view";
    EXPECT_FLOAT_EQ(logic.PlayCellAnimation(4, 4, "Shake"), 0.0f) << "a cell without views";
    // A cell off the board answers 0 as an empty one does.
    EXPECT_FLOAT_EQ(logic.PlayCellAnimation(-1, 20, "Shake"), 0.0f);
}

// The area has no hat goal, which counts as done. Two calls yield two entries, one per hat, so the
// second call must find the hats already closed.
TEST_F(GameLogicLayerClipsTest, WithoutAHatGoalEveryHatClosesOnce) {
    Put(1, 1, E::Hat, 1.0f, "hat");
    Put(6, 2, E::Hat, 1.0f, "hat");
    logic.gameArea->CheckHatClose();
    logic.gameArea->CheckHatClose();
    EXPECT_EQ(log, (std::vector<std::string>{"hat Ani_HatOff", "hat Ani_HatOff"}));
}

}  // namespace
}  // namespace tovanest
