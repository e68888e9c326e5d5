// Localised text labels: font, material and size of the language, texts by key, and refreshes on
// language changes.
#include "ui/widgets/UILocalization.h"

#include <gtest/gtest.h>

#include <string>

#include "content/GameBundleManager.h"
#include "framework/data/LocalizationManager.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "platform/device/Log.h"
#include "platform/render/Font.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldRichLabel.h"
#include "platform/ui/UiImage.h"
#include "tests/framework/LocalizationTestSupport.h"
#include "ui/widgets/ImageLocalization.h"

namespace tovanest {
namespace {

using platform::Log;
using platform::LogLevel;

// Which label component Make() puts beside the UILocalization: RichLabel, WorldRichLabel, Text, or
// no label at all.
enum class LabelKind { Canvas, World, Plain, None };

// Each test starts in English with the language and shared bundles loaded, makes labels through
// Make() and reads the result from the label components. Labels set themselves up on activation,
// so most checks need no host step.
class UILocalizationTest : public ::testing::Test {
protected:
    // Fonts and texts are looked up when a label comes to life, so all of it is loaded before a
    // test makes one. It is done here and not in a constructor because ASSERT_TRUE needs a
    // function returning void, and a failure here skips the test body.
    void SetUp() override {
        LocalizationManager::LoadLocal();
        ASSERT_TRUE(host.Load("language/lang_en"));
        ASSERT_TRUE(host.Load("ui/ui_shared"));
        LocalizationManager::Load();
    }

    // An object with a label of the kind and a UILocalization set up before it comes to life.
    UILocalization& Make(LabelKind kind, std::string key, std::string material = "", float size = 36.0f,
                         float authoredSize = 50.0f) {
        platform::SceneObject& object = platform::Scene::createObject("Label");
        object.setActive(false);
        // The authored size of 50 differs from the default target of 36, so a size that was never
        // applied shows up.
        if (kind == LabelKind::Canvas) object.addComponent<platform::RichLabel>().setFontSize(authoredSize);
        if (kind == LabelKind::World) object.addComponent<platform::WorldRichLabel>().setFontSize(authoredSize);
        if (kind == LabelKind::Plain) object.addComponent<platform::Text>().setText("authored");
        auto& label = object.addComponent<UILocalization>();
        label.key = std::move(key);
        label.fontMaterial = std::move(material);
        label.fontSize = size;
        object.setActive(true);
        return label;
    }

    // Canvas labels are held in m_textMeshUI and world labels in m_textMesh. Only for those two
    // kinds: for the others there is no rich label to return.
    static platform::RichLabelBase& Rich(UILocalization& l) {
        if (l.m_textMeshUI) return *l.m_textMeshUI;
        return *l.m_textMesh;
    }
    static std::string FontName(UILocalization& l) {
        auto font = Rich(l).font();
        return font ? font->name() : "<none>";
    }

    // The player picks German and its bundle loads.
    void ChangeToGerman() {
        bool done = false;
        LocalizationManager::SetCurLanguage(GameLanguage::German);
        // The load ends in a later host step, so the host is pumped until the callback has run.
        // The labels have been refreshed by the time this returns, as the callers read them
        // straight away.
        LocalizationManager::LoadLanguageBundle(nullptr, [&](IBundleRequestState&) { done = true; });
        ASSERT_TRUE(host.PumpUntil([&] { return done; }));
    }

    testing::LocaleHost host;
};

TEST_F(UILocalizationTest, RichLabelsTakeTheLanguageFontSizeAndTextWhenTheyComeToLife) {
    for (LabelKind kind : {LabelKind::Canvas, LabelKind::World}) {
        // The blanks around the key are deliberate: the lookup has to ignore them and still find
        // "UI_Title".
        UILocalization& label = Make(kind, " UI_Title ", "", 40.0f);
        EXPECT_EQ(FontName(label), "font_normal");
        EXPECT_FLOAT_EQ(Rich(label).fontSize(), 40.0f);
        EXPECT_EQ(Rich(label).text(), "Full title");
    }
}

TEST_F(UILocalizationTest, ABlankKeyStillGetsFontMaterialAndSizeButKeepsItsText) {
    // Set directly, without a change message: the labels are made afterwards and read the current
    // language as they come to life.
    LocalizationManager::curLanguage = GameLanguage::German;  // Font_GE, whose "-blue" material exists
    ASSERT_TRUE(host.Load("language/lang_ge"));
    for (LabelKind kind : {LabelKind::Canvas, LabelKind::World}) {
        // Built by hand because Make() gives rich labels no text of their own, and the authored
        // text is what has to survive here.
        platform::SceneObject& object = platform::Scene::createObject("Label");
        object.setActive(false);
        platform::RichLabelBase* rich = nullptr;
        if (kind == LabelKind::Canvas) rich = &object.addComponent<platform::RichLabel>();
        else rich = &object.addComponent<platform::WorldRichLabel>();
        rich->setText("authored");
        auto& label = object.addComponent<UILocalization>();
        // Only blanks, which counts as no key: the text is left alone, while font, material and
        // size are still applied.
        label.key = "  ";
        label.fontMaterial = "-blue";
        label.fontSize = 44.0f;
        object.setActive(true);

        EXPECT_EQ(FontName(label), "font_ge");
        EXPECT_FLOAT_EQ(rich->fontSize(), 44.0f);
        EXPECT_EQ(rich->text(), "authored");
        platform::Ref<platform::Material> material =
            kind == LabelKind::Canvas ? label.m_textMeshUI->sharedMaterial() : label.m_textMesh->sharedMaterial();
        ASSERT_TRUE(material);
        // The material's name is the font's name followed by fontMaterial: "font_ge" and "-blue".
        EXPECT_EQ(material->name(), "font_ge-blue");
    }
}

TEST_F(UILocalizationTest, AMatchingFontLeavesTheLabelUntouchedAndAutoSizingTakesTheMaximum) {
    platform::SceneObject& object = platform::Scene::createObject("Label");
    object.setActive(false);
    auto& rich = object.addComponent<platform::RichLabel>();
    // Already the font of the current language. The size is applied only together with a change of
    // font, so the authored 50 stays, while the text is still looked up.
    rich.setFont(GameBundleManager::GetAsset<platform::Font>("Font_Normal"));
    rich.setFontSize(50.0f);
    auto& label = object.addComponent<UILocalization>();
    label.key = "UI_Title";
    object.setActive(true);
    EXPECT_FLOAT_EQ(rich.fontSize(), 50.0f);  // font already right: size untouched
    EXPECT_EQ(rich.text(), "Full title");

    platform::SceneObject& autoObject = platform::Scene::createObject("AutoLabel");
    autoObject.setActive(false);
    auto& autoRich = autoObject.addComponent<platform::RichLabel>();
    // With auto sizing the size becomes the upper limit: 30 goes to fontSizeMax and the current 20
    // is not overwritten. Unlike the label above, this one was not given the language's font, so
    // the size is applied.
    autoRich.setEnableAutoSizing(true);
    autoRich.setFontSize(20.0f);
    autoObject.addComponent<UILocalization>().fontSize = 30.0f;
    autoObject.setActive(true);
    EXPECT_FLOAT_EQ(autoRich.fontSizeMax(), 30.0f);
    EXPECT_FLOAT_EQ(autoRich.fontSize(), 20.0f);
}

TEST_F(UILocalizationTest, PlainTextsGetTextOnlyAndObjectsWithoutLabelsLogAnError) {
    UILocalization& plain = Make(LabelKind::Plain, "UI_Title");
    EXPECT_EQ(plain.m_text->text(), "Full title");

    Log::clear();
    Make(LabelKind::None, "UI_Title");
    EXPECT_TRUE(Log::contains(LogLevel::Error, "<UILocalization>"));
    EXPECT_TRUE(Log::contains(LogLevel::Error, "请在物体上添加TextMeshPro或Text脚本!"));

    // Clears the errors of the object before, so that an empty log means this one, with neither
    // label nor key, added none.
    Log::clear();
    Make(LabelKind::None, "");  // nothing to show: nothing to complain about
    EXPECT_TRUE(Log::entries().empty());
}

// A text missing from the table stays visible as its key instead of leaving the label empty.
TEST_F(UILocalizationTest, AMissingKeyShowsTheKeyItself) {
    UILocalization& label = Make(LabelKind::Canvas, "UI_NotInTable");
    EXPECT_EQ(Rich(label).text(), "UI_NotInTable");
}

// The three labels exist before the change and must follow it by themselves. The fourth is made
// after it, hears no message, and has to take German from the current state.
TEST_F(UILocalizationTest, ALanguageChangeRefontsAndRetextsLiveLabelsAndLaterLabelsTakeTheNewLanguage) {
    UILocalization& canvas = Make(LabelKind::Canvas, "UI_Title");
    UILocalization& world = Make(LabelKind::World, "UI_Play");
    UILocalization& plain = Make(LabelKind::Plain, "UI_Title");
    ChangeToGerman();

    EXPECT_EQ(FontName(canvas), "font_ge");
    EXPECT_EQ(FontName(world), "font_ge");
    EXPECT_EQ(Rich(canvas).text(), "Voller Titel");
    EXPECT_EQ(Rich(world).text(), "Spielen");
    EXPECT_EQ(plain.m_text->text(), "Voller Titel");

    UILocalization& later = Make(LabelKind::Canvas, "UI_Play");
    EXPECT_EQ(FontName(later), "font_ge");
    EXPECT_EQ(Rich(later).text(), "Spielen");
}

TEST_F(UILocalizationTest, ADestroyedLabelNoLongerListens) {
    UILocalization& label = Make(LabelKind::Plain, "UI_Title");
    platform::Text& text = *label.m_text;
    // Only the UILocalization is destroyed; its object and the Text stay, so the reference taken
    // above is still valid. If the component went on listening, the text would turn into "Voller
    // Titel".
    platform::Scene::destroy(label);
    host.Step();  // torn down
    ChangeToGerman();
    EXPECT_EQ(text.text(), "Full title");
}

TEST_F(UILocalizationTest, TemplatesSetTheFieldsBeforeTheComponentsComeToLife) {
    // The component types have to be registered before the template is loaded, so that it can
    // create them by name.
    platform::RichLabel::registerType();
    platform::UiImage::registerType();
    UILocalization::registerType();
    ImageLocalization::registerType();
    platform::Ref<platform::Template> prefab = platform::Resources::loadTemplate("Prefabs/localized_title");
    ASSERT_TRUE(prefab);
    platform::SceneObject& title = platform::Scene::instantiate(*prefab);
    auto* label = title.getComponent<UILocalization>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->key, "UI_Title");
    // Read right after instantiate(), without a step: the key from the template was in place when
    // the label came to life, or the text would not have been found.
    EXPECT_EQ(label->m_textMeshUI->text(), "Full title");
    EXPECT_FLOAT_EQ(label->m_textMeshUI->fontSize(), 40.0f);
    // The image sits in the same template and takes the English sprite the same way, from its own
    // key.
    auto* logo = title.getComponentInChildren<ImageLocalization>();
    ASSERT_NE(logo, nullptr);
    ASSERT_TRUE(logo->image->sprite());
    EXPECT_EQ(logo->image->sprite()->name(), "logo_english");
}

}  // namespace
}  // namespace tovanest
