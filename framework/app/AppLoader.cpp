/*
 * Ties one application object to the life of the scene component: start creates and initialises
 * it, and the later engine calls are forwarded to it, or ignored while there is none.
 */
#include "framework/app/AppLoader.h"

#include <stdexcept>

#include "platform/device/Application.h"

namespace tovanest {

AppLoader::AppLoader() = default;

AppLoader::~AppLoader() {
    // The application outlives nothing it drives: drop it before the component goes.
    m_app.reset();
}

void AppLoader::start() {
    m_app = CreateApp();
    if (!m_app) throw std::logic_error("Please create app!");
    // Comes before Init, which receives this component and may read the flag.
    if (!platform::Application::isEditor()) IsEditorMode = false;
    m_app->Init(*this);
}

void AppLoader::update() {
    if (m_app) m_app->Update();
}

void AppLoader::onApplicationPause(bool paused) {
    if (!m_app) return;
    if (m_firestLoad) {
        m_firestLoad = false;
        return;
    }
    m_app->Pause(paused);
}

void AppLoader::onApplicationQuit() {
    if (m_app) m_app->Quit();
}

}  // namespace tovanest
