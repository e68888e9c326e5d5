#pragma once

#include <cstdint>

namespace testsupport {

// Counts the heap allocations (every form of the global operator new) that the constructing
// thread makes while the counter lives. A test executable that links AllocationCounter.cpp has
// the counting operators in place of the library's; they cost nothing but a flag test while no
// counter lives. Counters do not nest.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    // Allocations counted so far.
    int64_t count() const;
    // Bytes asked for by them.
    int64_t bytes() const;
};

}  // namespace testsupport
