#pragma once

#include "platform/scene/Behaviour.h"

namespace platform {

// Overrides the sizes a layout group reads for its object. Each value is -1 when unset, and an
// unset value falls back to the object's content (see Layout::sizesOf). With ignoreLayout the
// object is left out of its group's layout.
class LayoutElement : public Behaviour {
public:
    LayoutElement() = default;
    ~LayoutElement() override = default;

    // Registers "LayoutElement" (fields ignoreLayout, minWidth, minHeight, preferredWidth,
    // preferredHeight, flexibleWidth, flexibleHeight).
    static void registerType();

    bool ignoreLayout() const { return m_ignoreLayout; }
    void setIgnoreLayout(bool value) { set(m_ignoreLayout, value); }
    float minWidth() const { return m_minWidth; }
    void setMinWidth(float value) { set(m_minWidth, value); }
    float minHeight() const { return m_minHeight; }
    void setMinHeight(float value) { set(m_minHeight, value); }
    float preferredWidth() const { return m_preferredWidth; }
    void setPreferredWidth(float value) { set(m_preferredWidth, value); }
    float preferredHeight() const { return m_preferredHeight; }
    void setPreferredHeight(float value) { set(m_preferredHeight, value); }
    float flexibleWidth() const { return m_flexibleWidth; }
    void setFlexibleWidth(float value) { set(m_flexibleWidth, value); }
    float flexibleHeight() const { return m_flexibleHeight; }
    void setFlexibleHeight(float value) { set(m_flexibleHeight, value); }

    void onEnable() override;
    void onDisable() override;

private:
    template <class T>
    void set(T& field, T value) {
        field = value;
        markDirty();
    }
    void markDirty();

    bool m_ignoreLayout = false;
    float m_minWidth = -1.0f;
    float m_minHeight = -1.0f;
    float m_preferredWidth = -1.0f;
    float m_preferredHeight = -1.0f;
    float m_flexibleWidth = -1.0f;
    float m_flexibleHeight = -1.0f;
};

}  // namespace platform
