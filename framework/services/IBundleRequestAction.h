#pragma once

#include <any>
#include <functional>
#include <string>

#include "framework/services/IBundleRequestState.h"

namespace tovanest {

// The set-up side of one bundle request: every set-up call returns the same request, and Start
// ends the chain: LoadBundle(name, atlas).OnStart(...).OnComplete(...).Start().
class IBundleRequestAction {
public:
    using Callback = std::function<void(IBundleRequestState&)>;
    virtual ~IBundleRequestAction() = default;
    virtual IBundleRequestAction& OnCondition(std::function<bool()> condition) = 0;
    virtual IBundleRequestAction& OnComplete(Callback callback) = 0;
    virtual IBundleRequestAction& OnStart(Callback callback) = 0;
    virtual IBundleRequestAction& OnProgressChange(Callback callback) = 0;
    virtual IBundleRequestAction& SetTag(std::any tag) = 0;
    virtual IBundleRequestAction& SetGroup(std::string group) = 0;
    virtual void Update() = 0;
    virtual void Start() = 0;
};

}  // namespace tovanest
