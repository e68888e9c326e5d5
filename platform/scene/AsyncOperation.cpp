/*
 * Completes an operation once and tells its callbacks: those attached earlier wait in a list until
 * markDone empties it, and later ones run at once.
 */
#include "platform/scene/AsyncOperation.h"

#include <exception>
#include <string>

#include "platform/device/Log.h"
#include "platform/scene/Runtime.h"

namespace platform {

namespace {

// Logs whatever a callback throws, so one failing callback cannot keep those after it from
// running.
void runCallback(const std::function<void(AsyncOperation&)>& callback, AsyncOperation& op) {
    try {
        callback(op);
    } catch (const std::exception& e) {
        Log::error(std::string("Exception in an operation's completion callback: ") + e.what());
    } catch (...) {
        Log::error("Exception in an operation's completion callback: unknown exception");
    }
}

}  // namespace

void AsyncOperation::onCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    if (m_done) {
        runCallback(callback, *this);
        return;
    }
    m_callbacks.push_back(std::move(callback));
}

void AsyncOperation::markDone() {
    if (m_done) return;
    m_done = true;
    m_progress = 1.0f;
    Runtime* runtime = Runtime::tryCurrent();
    m_doneFrame = runtime ? runtime->frameCount() : 0;
    // A callback may drop the last other owner of this operation: keep it alive until the end.
    std::shared_ptr<AsyncOperation> keepAlive = weak_from_this().lock();
    // The list is moved out before the loop. A callback that calls onCompleted here finds m_done
    // set and runs its new callback at once, so the vector being iterated never changes.
    auto callbacks = std::move(m_callbacks);
    m_callbacks.clear();
    for (const auto& callback : callbacks) runCallback(callback, *this);
}

}  // namespace platform
