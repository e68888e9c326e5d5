#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

// Vectors kept for walks that run every frame. A walk leases one for as long as it runs; the
// lease hands it back cleared but with its capacity, so a walk that has run before allocates
// nothing. Walks may nest (a callback starts another walk): each nested lease gets a buffer of
// its own, and leases end in reverse order, as scopes do.
template <class T>
class ScratchBuffers {
public:
    class Lease {
    public:
        explicit Lease(ScratchBuffers& owner) : m_owner(owner), m_buffer(owner.acquire()) {}
        ~Lease() {
            m_buffer.clear();
            --m_owner.m_inUse;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        std::vector<T>& operator*() const { return m_buffer; }
        std::vector<T>* operator->() const { return &m_buffer; }

    private:
        ScratchBuffers& m_owner;
        std::vector<T>& m_buffer;
    };

    ScratchBuffers() = default;
    ScratchBuffers(const ScratchBuffers&) = delete;
    ScratchBuffers& operator=(const ScratchBuffers&) = delete;

    // An empty buffer, kept out of other leases until the returned lease ends.
    Lease lease() { return Lease(*this); }

private:
    std::vector<T>& acquire() {
        if (m_inUse == m_buffers.size()) m_buffers.push_back(std::make_unique<std::vector<T>>());
        return *m_buffers[m_inUse++];
    }

    std::vector<std::unique_ptr<std::vector<T>>> m_buffers;  // stable while the list grows
    size_t m_inUse = 0;
};

}  // namespace platform
