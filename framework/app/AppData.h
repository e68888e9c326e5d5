#pragma once

#include "framework/services/IBundleSource.h"
#include "framework/data/GameLanguage.h"
#include "platform/bundles/DataAsset.h"
#include "platform/scene/Ref.h"

namespace tovanest {

// The base of the game's settings assets.
class AppData : public platform::DataAsset {
public:
    // The language the settings were authored in; the game does not read it.
    GameLanguage EditorLanguage = GameLanguage::English;

    // The cached settings asset as a T. When nothing is cached, or the cached asset is not a T,
    // the loaded bundles are asked for the asset "AppData.asset" by asset name and the answer is
    // cached. Asset names carry no extension, so that lookup finds nothing: the application
    // shell loads its settings object by bundle and name instead.
    template <class T>
    static platform::Ref<T> Instance() {
        if (m_instance == nullptr || m_instance.as<T>() == nullptr)
            m_instance = IBundleSource::Current().GetAppData("AppData.asset");
        return m_instance.as<T>();
    }

protected:
    static platform::Ref<AppData> m_instance;
};

}  // namespace tovanest
