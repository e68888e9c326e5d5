#pragma once

#include <string>

#include "platform/scene/AsyncOperation.h"
#include "platform/scene/Ref.h"

namespace platform {

class Bundle;
class BundleService;

// A bundle file load started with Bundles::loadFromFileAsync. Progress is 0 until the load
// completes in the next async-completion phase, then 1; bundle() is none when the file could not
// be read or a bundle of that name is already loaded.
class BundleLoadOperation final : public AsyncOperation {
public:
    explicit BundleLoadOperation(std::string path) : m_path(std::move(path)) {}

    const std::string& path() const { return m_path; }
    Ref<Bundle> bundle() const { return m_bundle; }

private:
    friend class BundleService;
    void complete(Ref<Bundle> bundle) {
        m_bundle = std::move(bundle);
        setProgress(1.0f);
        markDone();
    }

    std::string m_path;
    Ref<Bundle> m_bundle;
};

}  // namespace platform
