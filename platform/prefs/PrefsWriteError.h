#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A stored-preference write that did not happen (the disk refused it, or a test asked for the
// failure). The value that was stored before stays in place.
//
// told(): the store has already logged that its file cannot be written (it logs that once, when
// writes start failing, not for every write refused after), so a caller need not log it again.
class PrefsWriteError : public std::runtime_error {
public:
    explicit PrefsWriteError(const std::string& message, bool told = false)
        : std::runtime_error(message), m_told(told) {}

    bool told() const { return m_told; }

private:
    bool m_told;
};

}  // namespace platform
