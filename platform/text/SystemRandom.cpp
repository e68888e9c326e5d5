/*
 * Generates pseudo-random numbers from a table of 55 integers in slots 1 to 55 of m_seedArray;
 * slot 0 is unused. The constructor fills and mixes the table from the seed, and each
 * internalSample call subtracts one slot from another, stores the difference back and returns it.
 * The public draws pass on or scale that value, so the number of samples a call takes decides
 * where the sequence goes next. Constants, order and wrap-around must stay as they are for a seed
 * to keep its sequence.
 */
#include "platform/text/SystemRandom.h"

#include <chrono>
#include <climits>
#include <cstdint>
#include <stdexcept>

namespace platform {

namespace {

constexpr int kBig = INT_MAX;
constexpr int kSeed = 161803398;

std::function<int()>& seedSource() {
    // A function-local static is built on first use, so a source can be installed even from
    // another file's static initialiser.
    static std::function<int()> source;
    return source;
}

}  // namespace

void SystemRandom::setDefaultSeedSource(std::function<int()> source) { seedSource() = std::move(source); }

int SystemRandom::defaultSeed() {
    if (seedSource()) return seedSource()();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    return static_cast<int>(static_cast<uint32_t>(ms));
}

SystemRandom::SystemRandom() : SystemRandom(defaultSeed()) {}

SystemRandom::SystemRandom(int seed) {
    // INT_MIN has no positive counterpart, so it shares the table of INT_MAX; likewise seeds 5 and
    // -5 give the same sequence.
    const int subtraction = seed == INT_MIN ? INT_MAX : (seed < 0 ? -seed : seed);
    int mj = kSeed - subtraction;
    m_seedArray[55] = mj;
    int mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so i = 1 to 54 visits each of the slots 1 to 54 once, in the
        // order 21, 42, 8 and so on.
        const int ii = (21 * i) % 55;
        m_seedArray[static_cast<size_t>(ii)] = mk;
        mk = mj - mk;
        if (mk < 0) mk += kBig;
        mj = m_seedArray[static_cast<size_t>(ii)];
    }
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            int& value = m_seedArray[static_cast<size_t>(i)];
            // The subtraction may wrap in the original (int arithmetic); reproduce that exactly.
            value = static_cast<int>(static_cast<uint32_t>(value) -
                                     static_cast<uint32_t>(m_seedArray[static_cast<size_t>(1 + (i + 30) % 55)]));
            if (value < 0) value += kBig;
        }
    }
    m_next = 0;
    m_nextP = 21;
}

int SystemRandom::internalSample() {
    int next = m_next;
    int nextP = m_nextP;
    if (++next >= 56) next = 1;
    if (++nextP >= 56) nextP = 1;
    int result = static_cast<int>(static_cast<uint32_t>(m_seedArray[static_cast<size_t>(next)]) -
                                  static_cast<uint32_t>(m_seedArray[static_cast<size_t>(nextP)]));
    // Lowering INT_MAX by one keeps sample() below 1, at 2147483646 / 2147483647.
    if (result == kBig) --result;
    if (result < 0) result += kBig;
    m_seedArray[static_cast<size_t>(next)] = result;
    m_next = next;
    m_nextP = nextP;
    return result;
}

// One sample cannot reach every value of a span wider than INT_MAX, so a second one picks the
// sign. The shifted value runs from 0 to 2 * INT_MAX - 2 and the divisor is 2 * INT_MAX - 1, which
// keeps the quotient below 1.
double SystemRandom::sampleForLargeRange() {
    int result = internalSample();
    const bool negative = internalSample() % 2 == 0;
    if (negative) result = -result;
    double d = result;
    d += (INT_MAX - 1);
    d /= 2.0 * static_cast<uint32_t>(INT_MAX) - 1;
    return d;
}

int SystemRandom::next() { return internalSample(); }

int SystemRandom::next(int maxValue) {
    if (maxValue < 0) throw std::invalid_argument("'maxValue' must be greater than zero.");
    return static_cast<int>(sample() * maxValue);
}

int SystemRandom::next(int minValue, int maxValue) {
    if (minValue > maxValue) throw std::invalid_argument("'minValue' cannot be greater than maxValue.");
    const int64_t range = static_cast<int64_t>(maxValue) - minValue;
    // A span up to INT_MAX takes one sample, a wider one takes two. Equal bounds return minValue
    // but still use up a sample.
    if (range <= INT_MAX) return static_cast<int>(sample() * static_cast<double>(range)) + minValue;
    return static_cast<int>(static_cast<int64_t>(sampleForLargeRange() * static_cast<double>(range)) + minValue);
}

double SystemRandom::nextDouble() { return sample(); }

}  // namespace platform
