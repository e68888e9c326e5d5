#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

namespace tovanest {

class GridEatingCommand;

// The free commands, first in first out, in a ring that only grows: taking and giving back a
// command costs a few instructions and never allocates once the ring has held as many commands as
// are ever free at once.
class CommandRing {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = GridEatingCommand*;
        using difference_type = std::ptrdiff_t;
        using pointer = GridEatingCommand* const*;
        using reference = GridEatingCommand* const&;

        const_iterator() = default;
        const_iterator(const CommandRing* ring, std::size_t offset) : m_ring(ring), m_offset(offset) {}
        reference operator*() const { return m_ring->At(m_offset); }
        const_iterator& operator++() {
            ++m_offset;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++m_offset;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_offset == b.m_offset; }

    private:
        const CommandRing* m_ring = nullptr;
        std::size_t m_offset = 0;
    };

    bool empty() const { return m_size == 0; }
    std::size_t size() const { return m_size; }
    GridEatingCommand* front() const { return m_slots[m_head]; }
    GridEatingCommand* back() const { return At(m_size - 1); }
    void pop_front() {
        if (m_size == 0) return;
        m_head = (m_head + 1) & (m_slots.size() - 1);
        --m_size;
    }
    void push_back(GridEatingCommand* command) {
        if (m_size == m_slots.size()) Grow();
        m_slots[(m_head + m_size) & (m_slots.size() - 1)] = command;
        ++m_size;
    }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_size}; }

private:
    GridEatingCommand* const& At(std::size_t offset) const { return m_slots[(m_head + offset) & (m_slots.size() - 1)]; }
    // Twice the room (a power of two), the commands kept in order from the first slot.
    void Grow() {
        std::vector<GridEatingCommand*> slots(m_slots.empty() ? 64 : m_slots.size() * 2, nullptr);
        for (std::size_t i = 0; i < m_size; ++i) slots[i] = At(i);
        m_slots.swap(slots);
        m_head = 0;
    }

    std::vector<GridEatingCommand*> m_slots;
    std::size_t m_head = 0;
    std::size_t m_size = 0;
};

}  // namespace tovanest
