#pragma once

#include <array>
#include <vector>

#include "platform/json/Record.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace platform {
class Button;
class UiImage;
}  // namespace platform

namespace tovanest {

// The row of page buttons along the bottom of the home screen. The row has six equal slots: the
// current page's button takes two (and shows its open icon), the others one each (closed icon),
// with the four separators between them. A page change slides every button and separator to
// its new place in moveDuration seconds, linearly; clicks are refused while they slide.
class PageSelector : public platform::Behaviour {
public:
    static constexpr int kButtonCount = 5;
    static constexpr int kLineCount = 4;

    // One page button: the object "Btn1".."Btn5", its button and its two icons.
    struct PageButton {
        platform::Ref<platform::Transform> transform;
        platform::Ref<platform::Button> button;
        platform::Ref<platform::UiImage> iconOpen;
        platform::Ref<platform::UiImage> iconClose;
        // Shows iconOpen and hides iconClose; Close the reverse.
        void Open();
        void Close();
    };
    // One object sliding along x: from its anchored x when the move began, by deltaX.
    struct MoveObject {
        platform::Ref<platform::Transform> trans;
        float startX = 0.0f;
        float deltaX = 0.0f;
    };

    // Registers "PageSelector" with the fields moveDuration and curIndex.
    static void registerType();

    float moveDuration = 0.2f;
    float m_startTime = 0.0f;  // time into the current move
    int curIndex = 2;
    float m_selectBoardWidth = 0.0f;
    float m_btnOffset = 0.0f;
    platform::Ref<platform::Transform> m_boardTrans;
    std::array<float, kButtonCount> m_lineTarget{};
    std::array<float, kButtonCount + 1> m_btnTarget{};
    std::vector<MoveObject> m_moveObjects;
    std::array<PageButton, kButtonCount> buttons;
    std::array<platform::Ref<platform::Transform>, kLineCount> m_lineTrans;
    bool m_moving = false;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(moveDuration), PJ_FIELD(curIndex)};

    // Takes its own object, computes the slots, finds the buttons and separators under itself
    // and starts a move to the current index.
    void Init();
    // False while a move runs or for the current index; otherwise makes `index` current, starts
    // the move and answers true.
    bool CanClickBtn(int index);
    // Slides everything towards the places of the current index.
    void StartMove();

    void update() override;

private:
    // The six slots of the row's width X: button places X / 12 + i × X / 6, double-slot centres
    // (i + 1) × X / 6.
    void InitPosition();
    void AddMove(const platform::Ref<platform::Transform>& trans, float targetX);
};

}  // namespace tovanest
