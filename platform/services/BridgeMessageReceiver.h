#pragma once

#include <string>

namespace platform::bridge {

// Behaviours that take messages from the phone's side derive from this as well as from
// Behaviour. bridge::sendMessage(objectName, method, text) reaches onBridgeMessage on every
// receiver of the named active object, on the main thread; the receiver dispatches on `method`.
class BridgeMessageReceiver {
public:
    virtual ~BridgeMessageReceiver() = default;
    virtual void onBridgeMessage(const std::string& method, const std::string& text) = 0;
};

}  // namespace platform::bridge
