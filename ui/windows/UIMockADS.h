#pragma once

#include <functional>
#include <string>

#include "ui/windows/UIWindow.h"

namespace tovanest {

// A mock advert: a text and a cancel button. When it starts hiding, by its button or any other
// way, the game's sound comes back and its callback runs, once.
class UIMockADS : public UIWindow {
public:
    void MockADS(const std::string& ads, std::function<void()> callback);

    std::function<void()> m_callback;

protected:
    void OnCreate() override;
    void OnPreHide() override;
};

}  // namespace tovanest
