/*
 * Creates and ends the control block that links an object to its handles, and numbers objects from
 * a process-wide counter.
 */
#include "platform/scene/Object.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<int32_t> g_nextInstanceId{1};
}

Object::Object(std::string name)
    : m_instanceId(g_nextInstanceId.fetch_add(1)),
      m_name(std::move(name)),
      m_control(std::make_shared<ObjectControl>()) {
    m_control->target = this;
}

Object::~Object() {
    m_control->alive = false;
    m_control->target = nullptr;
}

}  // namespace platform
