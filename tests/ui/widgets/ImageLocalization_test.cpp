// Localised images: the sprite of the current language, refreshed on language changes.
#include "ui/widgets/ImageLocalization.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/data/LocalizationManager.h"
#include "platform/device/Log.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiImage.h"
#include "tests/framework/LocalizationTestSupport.h"

namespace tovanest {
namespace {

using platform::Log;
using platform::LogLevel;

class ImageLocalizationTest : public ::testing::Test {
protected:
    // The object stays inactive while its components are added and the key is set, so
    // ImageLocalization comes to life with everything in place. Without an image it has nothing to
    // show on, which is the fault the last test provokes.
    ImageLocalization& Make(std::string key, bool withImage = true) {
        platform::SceneObject& object = platform::Scene::createObject("Image");
        object.setActive(false);
        if (withImage) object.addComponent<platform::UiImage>();
        auto& localized = object.addComponent<ImageLocalization>();
        localized.key = std::move(key);
        object.setActive(true);
        return localized;
    }
    // Reads through l.image unchecked, so it is only for objects made with an image.
    static std::string Shown(ImageLocalization& l) {
        auto sprite = l.image->sprite();
        return sprite ? sprite->name() : "<none>";
    }

    testing::LocaleHost host;
};

TEST_F(ImageLocalizationTest, TheSpriteNameIsTheKeyAndTheLowerCaseLanguageName) {
    const std::pair<GameLanguage, const char*> cases[] = {
        {GameLanguage::English, "logo_english"},
        {GameLanguage::ChineseSimplified, "logo_chinesesimplified"},
        {GameLanguage::German, "logo_german"},
        {GameLanguage::ChineseTraditional, "logo_chinesetraditional"},
    };
    // Needs no scene object or bundle: the name depends on the key and curLanguage alone, as in
    // "logo" and German giving "logo_german".
    ImageLocalization localized;
    localized.key = "logo";
    for (const auto& [language, name] : cases) {
        LocalizationManager::curLanguage = language;
        EXPECT_EQ(localized.SpriteName(), name);
    }
}

TEST_F(ImageLocalizationTest, AnImageShowsTheLanguageSpriteAndFollowsALanguageChange) {
    // The bundle has to be there before Make(), because the sprite is looked up on activation.
    ASSERT_TRUE(host.Load("language/lang_en"));
    ImageLocalization& logo = Make("logo");
    EXPECT_EQ(Shown(logo), "logo_english");

    bool done = false;
    LocalizationManager::SetCurLanguage(GameLanguage::German);
    // Loading finishes over several host steps. Nothing touches the image meanwhile, so the new
    // sprite comes from its own reaction to the change.
    LocalizationManager::LoadLanguageBundle(nullptr, [&](IBundleRequestState&) { done = true; });
    ASSERT_TRUE(host.PumpUntil([&] { return done; }));
    EXPECT_EQ(Shown(logo), "logo_german");
    EXPECT_TRUE(logo.image->sprite()->texture());
}

TEST_F(ImageLocalizationTest, ASpriteNoBundleHoldsClearsTheImageAndAMissingImageIsLogged) {
    ImageLocalization& logo = Make("logo");  // no language bundle loaded
    EXPECT_EQ(Shown(logo), "<none>");

    // Drops what the first image may have logged, so the error below belongs to the bare one.
    Log::clear();
    ImageLocalization& bare = Make("logo", false);
    EXPECT_FALSE(bare.image);
    EXPECT_TRUE(Log::contains(LogLevel::Error, "<ImageLocalization>"));
}

}  // namespace
}  // namespace tovanest
