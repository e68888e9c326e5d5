#pragma once

namespace platform {

// Installs the bundle loaders of the presentation asset kinds, replacing the bundles library's
// stand-ins:
//  - "texture": a PNG read as a Texture;
//  - "sprite": a PNG read as a Sprite over the whole picture plus its Texture, or, for a sprite
//    packed into an atlas (meta "texture" = page entry, "rect" = page pixels with y from the top
//    row), a Sprite over its rectangle of the page texture;
//  - "atlas": the sprite table of an atlas, read as a SpriteAtlas over its page textures;
//  - "material": a Material (see Material::fromJson);
//  - "font": a Font (see Font::fromJson);
//  - "audio": an AudioClip ({"length": seconds}).
// Asset keys inside materials and fonts resolve like template asset references (the bundle,
// then its loaded dependencies). Call once at start-up before bundles are read; calling again
// is harmless.
void registerPresentationAssetKinds();

}  // namespace platform
