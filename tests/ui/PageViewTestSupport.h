#pragma once

// The home screen's pages on a test screen: a full-screen "HUDUIWindow" on an overlay canvas, a
// scroll view with the paged view, its content "Contents" holding a background and the pages
// "Page0".."Page4", on page 2 as the home screen leaves it. The game clock (Timer) moves with the
// frames, as the application's frame loop moves it.

#include <string>
#include <vector>

#include "framework/app/App.h"
#include "framework/util/Timer.h"
#include "platform/device/Log.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "tests/platform/ui/events_fixture.h"
#include "ui/widgets/PageView.h"

namespace tovanest::testing {

constexpr float kW = 1080.0f;
constexpr float kH = 1920.0f;
constexpr float kDt = 1.0f / 60.0f;

class HomePagesTest : public platform::UiPointerTest {
protected:
    HomePagesTest() {
        App::developMode = true;
        Timer::Reset();
        host.runtime().registerPhaseHook(platform::Phase::Update, [] { Timer::AdvanceClocks(platform::Time::deltaTime()); },
                                         -1000);
        platform::Canvas& canvas = overlayCanvas();
        platform::SceneObject& window = make("HUDUIWindow", &canvas.transform());
        window.setActive(false);
        place(window, {kW / 2, kH / 2}, {kW, kH});
        window.addComponent<platform::UiImage>().setColor({1, 1, 1, 0});  // takes the drags
        scroll = &window.addComponent<platform::ScrollRect>();
        scroll->setVertical(false);
        scroll->setMovementType(platform::ScrollMovement::Clamped);
        scroll->setInertia(false);
        platform::SceneObject& barObject = make("Scrollbar", &window.transform());
        bar = &barObject.addComponent<platform::Scrollbar>();
        scroll->setHorizontalScrollbar(bar);
        contents = &make("Contents", &window.transform());
        contents->transform().makeRect();
        contents->transform().setSizeDelta({kW, kH});
        make("Background", &contents->transform()).transform().makeRect();
        for (int i = 0; i < PageView::kPageCount; ++i) {
            make("Page" + std::to_string(i), &contents->transform()).transform().makeRect();
        }
        scroll->setContent(&contents->transform());
        view = &window.addComponent<PageView>();
        view->posList = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
        view->fastRecover = true;
        window.setActive(true);
        view->SetDefaultIndex(2);  // as the home screen does
        view->onPageChange.add([this](int index) { changes.push_back(index); });
        ready();
        platform::Log::clear();
    }
    ~HomePagesTest() override { App::developMode = false; }

    float Position() const { return scroll->horizontalNormalizedPosition(); }
    void SetPosition(float p) { scroll->setHorizontalNormalizedPosition(p); }
    std::vector<bool> Active() const {
        std::vector<bool> active;
        for (int i = 0; i < PageView::kPageCount; ++i) active.push_back(contents->child(static_cast<size_t>(i) + 1).activeSelf());
        return active;
    }
    // A drag handed to the view directly: from `from` to `to` in `seconds` of game time.
    void Drag(float from, float to, float seconds) {
        platform::PointerEventData data;
        SetPosition(from);
        view->OnBeginDrag(data);
        Timer::AdvanceClocks(seconds);
        SetPosition(to);
        view->OnEndDrag(data);
    }

    platform::ScrollRect* scroll = nullptr;
    platform::Scrollbar* bar = nullptr;
    platform::SceneObject* contents = nullptr;
    PageView* view = nullptr;
    std::vector<int> changes;
};

}  // namespace tovanest::testing
