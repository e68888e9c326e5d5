/*
 * Works out how large a sprite is drawn and which box it covers, and lists the renderer's fields
 * for the component registry. size() is the base: localBounds() builds a flat rectangle from it,
 * the pivot and the flips, and bounds() carries that rectangle through the transform. None of
 * these results is kept, so each call reflects the sprite, draw mode and flips of that moment.
 */
#include "platform/render/SpriteRenderer.h"


#include "platform/json/Record.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Transform.h"

namespace platform {

void SpriteRenderer::registerType() {
    ComponentRegistry::registerComponent<SpriteRenderer>(
        "SpriteRenderer",
        json::Fields{json::Field{"sprite", [](auto& c) -> auto& { return c.m_sprite; }},
                   json::Field{"color", [](auto& c) -> auto& { return c.m_color; }},
                   json::Field{"flipX", [](auto& c) -> auto& { return c.m_flipX; }},
                   json::Field{"flipY", [](auto& c) -> auto& { return c.m_flipY; }},
                   json::Field{"drawMode", [](auto& c) -> auto& { return c.m_drawMode; }},
                   json::Field{"size", [](auto& c) -> auto& { return c.m_size; }},
                   json::Field{"sortingLayerName", [](auto& c) -> auto& { return c.m_sortingLayerName; }},
                   json::Field{"sortingOrder", [](auto& c) -> auto& { return c.m_sortingOrder; }},
                   json::Field{"maskInteraction", [](auto& c) -> auto& { return c.m_maskInteraction; }},
                   json::Field{"sharedMaterial", [](auto& c) -> auto& { return c.m_material.sharedField(); }}});
}

void SpriteRenderer::setDrawMode(SpriteDrawMode mode) {
    // size() has to run before m_drawMode changes: in Simple mode it still answers the sprite's
    // own size, afterwards it would return the zero m_size.
    if (m_drawMode == SpriteDrawMode::Simple && mode != SpriteDrawMode::Simple && m_size == Vector2::zero())
        m_size = size();
    m_drawMode = mode;
}

Vector2 SpriteRenderer::size() const {
    if (m_drawMode != SpriteDrawMode::Simple) return m_size;
    const Sprite* s = m_sprite.get();
    if (!s) return Vector2::zero();
    const Vector3 sz = s->bounds().size();
    return {sz.x, sz.y};
}

int SpriteRenderer::sortingLayerIndex() const { return Layers::sortingLayerOrDefault(m_sortingLayerName); }

Bounds SpriteRenderer::localBounds() const {
    const Sprite* s = m_sprite.get();
    const Vector2 sz = size();
    const Vector2 pivot = s ? s->pivot() : Vector2(0.5f, 0.5f);
    // With pivot (0, 0) and size 2 x 4 the centre is (1, 2). flipX moves it to (-1, 2), because
    // the mirror line runs through the pivot, which is the local origin.
    Vector3 centre((0.5f - pivot.x) * sz.x, (0.5f - pivot.y) * sz.y, 0.0f);
    if (m_flipX) centre.x = -centre.x;
    if (m_flipY) centre.y = -centre.y;
    return Bounds(centre, Vector3(sz.x, sz.y, 0.0f));
}

Bounds SpriteRenderer::bounds() const {
    const Bounds local = localBounds();
    const Vector3 mn = local.min(), mx = local.max();
    const Transform& t = transform();
    // Two corners would not do: a square from (-1, -1) to (1, 1) turned by 45 degrees sends both
    // to x = 0, a box without width. Starting from a corner keeps the world origin out of the box.
    Bounds world(t.transformPoint(mn), Vector3::zero());
    world.encapsulate(t.transformPoint({mx.x, mn.y, 0.0f}));
    world.encapsulate(t.transformPoint({mn.x, mx.y, 0.0f}));
    world.encapsulate(t.transformPoint({mx.x, mx.y, 0.0f}));
    return world;
}

}  // namespace platform
