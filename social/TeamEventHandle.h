#pragma once

#include <functional>
#include <utility>

namespace tovanest {

// The owner's hold on one handler registered on a team data event. Releasing it (or destroying
// it) takes the handler out for good: nothing calls it afterwards, not even a firing that is
// already under way. Move-only; a default-made handle holds nothing.
class TeamEventHandle {
public:
    TeamEventHandle() = default;
    explicit TeamEventHandle(std::function<void()> release) : m_release(std::move(release)) {}
    TeamEventHandle(const TeamEventHandle&) = delete;
    TeamEventHandle& operator=(const TeamEventHandle&) = delete;
    TeamEventHandle(TeamEventHandle&& other) noexcept : m_release(std::exchange(other.m_release, nullptr)) {}
    TeamEventHandle& operator=(TeamEventHandle&& other) noexcept {
        if (this != &other) {
            Release();
            m_release = std::exchange(other.m_release, nullptr);
        }
        return *this;
    }
    ~TeamEventHandle() { Release(); }

    // Takes the handler out; a second release does nothing.
    void Release() {
        if (auto release = std::exchange(m_release, nullptr)) release();
    }
    bool Holds() const { return static_cast<bool>(m_release); }

private:
    std::function<void()> m_release;
};

}  // namespace tovanest
