/*
 * Turns a bundle's "sound" entry into a clip asset: the registered loader decodes the payload and
 * gives the clip shared ownership of the samples.
 */
#include "platform/audio/SoundClip.h"

#include "platform/audio/SoundDecoder.h"
#include "platform/bundles/AssetKinds.h"

namespace platform {

// The base takes the length before `data` is moved from. Null becomes an empty sound, so data()
// always points to one.
SoundClip::SoundClip(std::string name, std::shared_ptr<const SoundData> data)
    : AudioClip(std::move(name), data ? data->seconds() : 0.0), m_data(data ? std::move(data) : std::make_shared<SoundData>()) {}

void SoundClip::registerAssetKind() {
    AssetKinds::registerKind("sound", [](const AssetLoadContext& ctx) {
        std::vector<std::unique_ptr<Object>> out;
        auto data = std::make_shared<SoundData>(SoundDecoder::decode(ctx.payload, ctx.name));
        out.push_back(std::make_unique<SoundClip>(ctx.name, std::move(data)));
        return out;
    });
}

}  // namespace platform
