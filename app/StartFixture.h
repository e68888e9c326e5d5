#pragma once

#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace tovanest {

// Shows what the start scene draws until the game has screens of its own: on awake it loads the
// packaged local bundles named in `bundles` (all of resources/Data/BundleStructure.json when the
// list is empty; files under packaged/) and then instantiates the resource template `fixture`,
// whose objects may refer to the bundles' assets. A missing layout, bundle or template is logged
// and leaves the scene as it is. The game's content manager loads every other bundle. Once the
// game's first screen state runs, the fixture's objects go (they would cover the game's screens
// and catch their touches).
class StartFixture : public platform::Behaviour {
public:
    static void registerType();

    void awake() override;
    void update() override;

private:
    std::string m_fixture;
    std::vector<std::string> m_bundles;
    platform::Ref<platform::SceneObject> m_shown;
};

}  // namespace tovanest
