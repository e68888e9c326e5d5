#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "framework/services/BundleRequestKind.h"

namespace tovanest {

// The read side of one bundle request, handed to callbacks and events.
class IBundleRequestState {
public:
    virtual ~IBundleRequestState() = default;
    virtual float GetProgress() const = 0;
    virtual const std::any& GetTag() const = 0;
    virtual const std::string& GetGroup() const = 0;
    virtual BundleRequestKind GetState() const = 0;
    virtual const std::string& GetBundleName() const = 0;
    virtual bool IsComplete() const = 0;
    virtual bool IsDownloading() const = 0;
    virtual uint64_t GetSize() const = 0;
    virtual uint64_t GetDownloadedSize() const = 0;
};

}  // namespace tovanest
