/*
 * Plugs the game into the generic AppLoader: registers the component for scenes, supplies the
 * application object, settles the skin before start-up and turns focus changes into resume and
 * pause messages.
 */
#include "home/app/TovanestLoader.h"

#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "home/app/TovanesteApp.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Runtime.h"

namespace tovanest {

void TovanestLoader::registerType() {
    platform::ComponentRegistry::registerComponent<TovanestLoader>("TovanestLoader", AppLoader::jsonFields);
}

std::unique_ptr<App> TovanestLoader::CreateApp() { return std::make_unique<TovanesteApp>(); }

void TovanestLoader::start() {
    // A negative index means the scene named no record. This must precede AppLoader::start.
    if (Skin.Index < 0) {
        const auto& options = platform::Runtime::current().options();
        Skin = AppSkin::ForEdition(options.edition, options.dataDir);
    }
    AppLoader::start();
}

void TovanestLoader::onApplicationFocus(bool focus) {
    MessageCenter::Instance().SendMessage(focus ? MessageName::ON_GAME_RESUME : MessageName::ON_GAME_PAUSE, {});
}

}  // namespace tovanest
