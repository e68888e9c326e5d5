// The two still pictures a level is drawn over: the home map as the level's background, and the
// board zone (floor and frame) as one sprite that is also the mask of pieces entering the board.

#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "play/GameLogic.h"
#include "board_view/RenderTex.h"
#include "framework/services/GameDebug.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Rect.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "player/GlobalVars.h"
#include "ui/adaptation/AdaptationScale.h"
#include "ui/adaptation/ScreenAdaption.h"

namespace tovanest {

namespace {

// The background outlives the home map's screen state and the board object that shows it.
std::unique_ptr<platform::Texture>& BackgroundTexture() {
    static std::unique_ptr<platform::Texture> texture;
    return texture;
}
std::unique_ptr<platform::Sprite>& BackgroundSprite() {
    static std::unique_ptr<platform::Sprite> sprite;
    return sprite;
}

// The render of a capture read back into a texture of its size; none without a render.
std::unique_ptr<platform::Texture> ReadBack(const RenderTex& capture) {
    platform::RenderTexture* render = capture.screen.get();
    if (render == nullptr) return nullptr;
    auto texture = std::make_unique<platform::Texture>(render->width(), render->height());
    platform::RenderTexture::setActive(capture.screen);
    texture->readPixels(platform::Rect(0.0f, 0.0f, static_cast<float>(render->width()), static_cast<float>(render->height())), 0, 0);
    texture->apply();
    platform::RenderTexture::setActive({});
    return texture;
}

std::unique_ptr<platform::Sprite> WholeSprite(platform::Texture& texture) {
    return platform::Sprite::create(platform::Ref<platform::Texture>(&texture),
                                    platform::Rect(0.0f, 0.0f, static_cast<float>(texture.width()), static_cast<float>(texture.height())),
                                    {0.5f, 0.5f});
}

// The scale that makes the renderer's sprite exactly as high as the level camera's view.
float FillHeight(const platform::SpriteRenderer& renderer) {
    const platform::Camera* camera = GlobalVars::cameraGame.get();
    const platform::Sprite* sprite = renderer.sprite().get();
    if (camera == nullptr || sprite == nullptr) return 1.0f;
    const float height = sprite->bounds().size().y;
    return height > 0.0f ? 2.0f * camera->orthographicSize() / height : 1.0f;
}

RenderTex* CaptureOn(platform::SceneObject* object) { return object != nullptr ? object->getComponent<RenderTex>() : nullptr; }

}  // namespace

int GameLogic::SnapshotWidth() { return 720; }

int GameLogic::SnapshotHeight() {
    const float aspect = ScreenAdaption::Instance().Aspect;
    return aspect > 0.0f ? static_cast<int>(std::trunc(720.0f / aspect)) : 1280;
}

platform::Texture* GameLogic::m_bgTexture() { return BackgroundTexture().get(); }

void GameLogic::PrepareBackground(std::function<void()> onFinish) {
    platform::Camera* camera = GlobalVars::cameraMap.get();
    RenderTex* capture = camera != nullptr ? CaptureOn(&camera->gameObject()) : nullptr;
    if (!RenderTex::IsSuppoort() || capture == nullptr) {
        // No picture can be taken; the home map's clean-up must still run.
        if (onFinish) onFinish();
        return;
    }
    capture->Clip(SnapshotWidth(), SnapshotHeight(), [capture, onFinish = std::move(onFinish)] {
        if (std::unique_ptr<platform::Texture> texture = ReadBack(*capture)) {
            BackgroundSprite().reset();
            BackgroundTexture() = std::move(texture);
        }
        if (onFinish) onFinish();
    });
}

void GameLogic::SetBackground() {
    platform::SpriteRenderer* clip = m_bgClip.get();
    if (clip == nullptr) return;
    platform::Texture* texture = BackgroundTexture().get();
    if (texture == nullptr) {
        // Nothing was taken: the level shows no background rather than a missing picture.
        clip->setSprite({});
        clip->gameObject().setActive(false);
        return;
    }
    if (!BackgroundSprite()) BackgroundSprite() = WholeSprite(*texture);
    clip->setSprite(platform::Ref<platform::Sprite>(BackgroundSprite().get()));
    clip->transform().setLocalPosition({0.0f, 100.0f, 0.0f});
    const float s = FillHeight(*clip);
    if (AdaptationScale* adapt = clip->gameObject().getComponent<AdaptationScale>()) {
        const float aspect = ScreenAdaption::Instance().Aspect;
        adapt->SetDefaultScale({s, s, s}, aspect, aspect);
    } else {
        clip->transform().setLocalScale({s, s, s});
    }
    clip->gameObject().setActive(true);
}

void GameLogic::ReleaseBackground(platform::SpriteRenderer* bgClip) {
    if (bgClip != nullptr) {
        bgClip->setSprite({});
        bgClip->gameObject().setActive(false);
    }
    BackgroundSprite().reset();
    BackgroundTexture().reset();
}

void GameLogic::PrepareZoneClip() {
    RenderTex* capture = CaptureOn(m_clipCamera.get());
    if (!RenderTex::IsSuppoort() || capture == nullptr || capture->Busy()) return;
    if (platform::Transform* panel = m_gameZonePanel.get()) panel->gameObject().setActive(true);
    platform::Camera* clipCamera = m_clipCamera->getComponent<platform::Camera>();
    if (clipCamera != nullptr && GlobalVars::cameraGame) clipCamera->setOrthographicSize(GlobalVars::cameraGame->orthographicSize());
    const int generation = m_generation;
    capture->Clip(SnapshotWidth(), SnapshotHeight(), [capture, generation] {
        // A board object that is gone, or a capture of an earlier level, shows nothing.
        GameLogic* self = Instance;
        if (self == nullptr || self->m_generation != generation) return;
        std::unique_ptr<platform::Texture> texture = ReadBack(*capture);
        platform::SpriteRenderer* clip = self->m_zoneClip.get();
        if (!texture || clip == nullptr) return;
        self->m_zoneSprite.reset();
        self->m_zoneTexture = std::move(texture);
        self->m_zoneSprite = WholeSprite(*self->m_zoneTexture);
        const platform::Ref<platform::Sprite> sprite(self->m_zoneSprite.get());
        clip->setSprite(sprite);
        if (platform::SpriteMask* mask = clip->gameObject().getComponent<platform::SpriteMask>()) mask->setSprite(sprite);
        const float s = FillHeight(*clip);
        clip->transform().setLocalScale({s, s, s});
        clip->transform().setLocalPosition({});
        clip->gameObject().setActive(true);
        if (platform::Transform* panel = self->m_gameZonePanel.get()) panel->gameObject().setActive(false);
    });
}

void GameLogic::ReleaseZoneClip() {
    if (platform::SpriteRenderer* clip = m_zoneClip.get()) {
        clip->setSprite({});
        if (platform::SpriteMask* mask = clip->gameObject().getComponent<platform::SpriteMask>()) mask->setSprite({});
        clip->gameObject().setActive(false);
    }
    m_zoneSprite.reset();
    m_zoneTexture.reset();
}

}  // namespace tovanest
