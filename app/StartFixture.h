#pragma once

#include <string>

#include "platform/scene/Behaviour.h"

namespace tovanest {

// Shows what the start scene draws until the game has screens of its own: on awake it loads the
// packaged local bundles (named in resources/Data/BundleStructure.json, files under packaged/) and
// then instantiates the resource template `fixture`, whose objects may refer to the bundles'
// assets. A missing layout, bundle or template is logged and leaves the scene as it is.
class StartFixture : public platform::Behaviour {
public:
    static void registerType();

    void awake() override;

private:
    std::string m_fixture;
};

}  // namespace tovanest
