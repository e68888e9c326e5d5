/*
 * Answers the IBundleRequestState queries from fixed values, so that code reading a request's
 * state can be tested without a download. Kind, name and progress are handed back as constructed,
 * and nothing changes afterwards. It reports itself as downloading and not complete even when
 * built with progress 1.
 */
#pragma once

// A bundle request of a given kind, name and progress, as the content manager reports progress.

#include <any>
#include <cstdint>
#include <string>
#include <utility>

#include "framework/services/IBundleRequestState.h"

namespace tovanest::testing {

class FakeBundleRequest : public IBundleRequestState {
public:
    FakeBundleRequest(BundleRequestKind kind, std::string name, float progress)
        : m_kind(kind), m_name(std::move(name)), m_progress(progress) {}
    float GetProgress() const override { return m_progress; }
    const std::any& GetTag() const override { return m_tag; }
    const std::string& GetGroup() const override { return m_group; }
    BundleRequestKind GetState() const override { return m_kind; }
    const std::string& GetBundleName() const override { return m_name; }
    bool IsComplete() const override { return false; }
    bool IsDownloading() const override { return true; }
    uint64_t GetSize() const override { return 100; }
    // The sizes do not follow m_progress: 10 of 100 stays 0.1 whatever progress was given.
    uint64_t GetDownloadedSize() const override { return 10; }

private:
    BundleRequestKind m_kind;
    std::string m_name;
    float m_progress;
    // The getters return references, so the empty tag and group need members to refer to.
    std::any m_tag;
    std::string m_group;
};

}  // namespace tovanest::testing
