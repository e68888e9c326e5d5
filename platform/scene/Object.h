#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class Object;

// Shared between an object and every handle to it. Handles read `alive` so they turn to none
// the moment the object is destroyed, even while its memory still exists (destroyed scene objects
// live until the teardown phase).
struct ObjectControl {
    Object* target = nullptr;
    bool alive = true;
};

// Base of every engine object: scene objects, components and assets (templates, bundles, texts,
// images ...). Each gets an instance id from a global counter; ids are never reused.
class Object {
public:
    explicit Object(std::string name = {});
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int32_t instanceId() const { return m_instanceId; }
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    bool isDestroyed() const { return !m_control->alive; }

    // The block handles share. Valid for the object's whole life.
    const std::shared_ptr<ObjectControl>& control() const { return m_control; }

    // Turns every handle to this object into none. Scene objects and components go through
    // destroy(); owners of assets (bundles) call this directly when they drop an asset.
    void markDestroyed() { m_control->alive = false; }

private:
    int32_t m_instanceId;
    std::string m_name;
    std::shared_ptr<ObjectControl> m_control;
};

}  // namespace platform
