/*
 * Reads and replaces the clipboard text held in the current ServiceState, not the system
 * clipboard.
 */
#include "platform/services/Clipboard.h"

#include "platform/services/ServiceState.h"

namespace platform {

std::string Clipboard::text() { return ServiceState::current().clipboard; }

void Clipboard::setText(std::string text) { ServiceState::current().clipboard = std::move(text); }

}  // namespace platform
