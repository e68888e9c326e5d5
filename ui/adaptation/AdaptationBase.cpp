/*
 * Runs a subclass's layout rule through the component's life: awake fetches its objects with
 * DoAwake, subscribes to ScreenAdaption, then applies the rule once.
 */
#include "ui/adaptation/AdaptationBase.h"

#include "ui/adaptation/ScreenAdaption.h"

namespace tovanest {

void AdaptationBase::awake() {
    DoAwake();
    ScreenAdaption::Instance().AddListener(ScreenAdaption::Listener::Bind(this, &AdaptationBase::OnScreenChange));
    m_listening = true;
    OnScreenChange();
}

void AdaptationBase::onEnable() { OnScreenChange(); }

void AdaptationBase::onDestroy() {
    DoDestroy();
    // Without a completed awake there is no subscription to remove.
    if (!m_listening) return;
    ScreenAdaption::Instance().RemoveListener(ScreenAdaption::Listener::Bind(this, &AdaptationBase::OnScreenChange));
    m_listening = false;
}

}  // namespace tovanest
