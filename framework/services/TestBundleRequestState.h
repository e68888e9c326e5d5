/*
 * Answers as a finished local request from construction on: progress, state and sizes are
 * constants, so a caller polling it sees it complete at the first look.
 */
#pragma once

#include <string>

#include "framework/services/IBundleRequestState.h"

namespace tovanest {

// Stands for a bundle that screen states count as loaded in editor mode: nothing is requested.
class TestBundleRequestState : public IBundleRequestState {
public:
    explicit TestBundleRequestState(std::string bundleName) : m_bundleName(std::move(bundleName)) {}
    float GetProgress() const override { return 1.0f; }
    const std::any& GetTag() const override { return m_tag; }
    const std::string& GetGroup() const override { return m_group; }
    BundleRequestKind GetState() const override { return BundleRequestKind::Local; }
    const std::string& GetBundleName() const override { return m_bundleName; }
    bool IsComplete() const override { return true; }
    bool IsDownloading() const override { return false; }
    // Equal to the downloaded size, which agrees with a progress of 1, and not zero, so a caller
    // may divide by it.
    uint64_t GetSize() const override { return 1; }
    uint64_t GetDownloadedSize() const override { return 1; }

private:
    std::string m_bundleName;
    // Stays empty, as nothing here sets it.
    std::any m_tag;
    std::string m_group;
};

}  // namespace tovanest
