#pragma once

#include <memory>
#include <string>

#include "platform/audio/SoundData.h"
#include "platform/render/AudioClip.h"

namespace platform {

// A sound asset with its decoded samples (a "sound" entry of a bundle: a WAVE or Ogg Vorbis
// file). Its length is the decoded length; a file that could not be read is a silent clip.
class SoundClip : public AudioClip {
public:
    SoundClip(std::string name, std::shared_ptr<const SoundData> data);

    // Shared with the mixer, which may still play it after the bundle let the clip go.
    const std::shared_ptr<const SoundData>& data() const { return m_data; }

    // Installs the bundle loader of "sound" entries. Call once at start-up (calling again is
    // harmless); the audio service calls it too before it looks for clips.
    static void registerAssetKind();

private:
    std::shared_ptr<const SoundData> m_data;
};

}  // namespace platform
