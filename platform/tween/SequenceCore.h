#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/tween/TweenCore.h"

namespace platform {

// A timeline of tweens and callbacks. The sequence owns its children and drives them: a child
// reads its start values and runs onStart when the timeline first reaches it, and its own update,
// loop and completion callbacks as the timeline passes through it. Children cannot be controlled
// on their own. Items are added before the sequence starts; a child's delay moves it later on the
// timeline. Sequences ease linearly unless given an ease.
class SequenceCore final : public TweenCore {
public:
    SequenceCore();

    // Each returns false (with a logged error) when the tween cannot be added: none, killed,
    // already started or nested, or this sequence itself; or this sequence has already started or
    // is itself inside a sequence.
    bool append(const std::shared_ptr<TweenCore>& child);
    bool join(const std::shared_ptr<TweenCore>& child);
    bool insert(double time, const std::shared_ptr<TweenCore>& child);
    void appendInterval(double seconds);
    void appendCallback(std::function<void()> callback);

    bool targetsDead() const override;

protected:
    void startup() override {}
    void apply(double ratio, Exact exact) override;
    void rewindLoop() override;
    void rewindToStart() override { rewindLoop(); }
    void killChildren() override;

private:
    struct Item {
        double start = 0.0;
        double length = 0.0;
        std::shared_ptr<TweenCore> tween;  // none: a callback
        std::function<void()> callback;
        bool fired = false;
    };

    bool canAdd(const std::shared_ptr<TweenCore>& child, std::string_view operation) const;
    void add(double at, const std::shared_ptr<TweenCore>& child);
    void insertItem(Item item);
    // Moves the timeline to `to`, driving the children it passes.
    void drive(double to);

    std::vector<Item> m_items;  // by start time, equal starts in insertion order
    double m_lastInsertTime = 0.0;
    double m_timeline = 0.0;
};

}  // namespace platform
