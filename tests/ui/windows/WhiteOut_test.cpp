// Every window of the game opened alone, as its template lays it out, at 1080 × 1920 and at
// 720 × 1280, over a backdrop of four coloured stripes (so a window that draws nothing leaves no
// colour above a quarter of the screen). A window fails where one colour covers more than 60 % of
// its rect on screen and is not the colour of the background the window declares, or where a touch
// at the centre of one of its visible buttons lands on another object, as the event system's hit
// test decides for a finger. A button is not one the player sees when it draws nothing, has no
// area or covers the whole screen (a tap catcher under a window's panel); two buttons one inside
// the other (a picture over its frame, a folded stack behind its opener) are one control. Each failure is one line: the window, the
// size, what covers what.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "app/PlatformTypes.h"
#include "platform/render/Image.h"
#include "platform/render/ScreenCapture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Text.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiImage.h"
#include "tests/ui/WindowTestSupport.h"
// After the window world, whose helpers name the global testsupport.
#include "tests/support/CaptureFiles.h"

namespace tovanest {
namespace {

namespace fs = std::filesystem;
using testsupport::PixelAt;
using testsupport::Rgb;

// A window with no code of its own: what its template shows.
class PlainWindow : public UIWindow {};

struct ScreenSize {
    int width = 0;
    int height = 0;
};

std::string SizeText(ScreenSize s) { return std::to_string(s.width) + " × " + std::to_string(s.height); }

// The game's windows: every window template (a root with the window animation), and the home
// screen's HUD (kHud), which the home screen makes from its template on the normal layer.
constexpr char kHud[] = "HUDVertical";

std::vector<std::string> WindowNames() {
    std::vector<std::string> names{kHud};
    const fs::path folder = fs::path(TOVANEST_SOURCE_DIR) / "assets" / "ui" / "windows";
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        const std::string suffix = ".template.json";
        if (!entry.is_regular_file() || file.size() <= suffix.size() || !file.ends_with(suffix)) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find("\"UIWindowAnimation\"") == std::string::npos) continue;
        names.push_back(file.substr(0, file.size() - suffix.size()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The backgrounds windows declare: a whole-screen picture of one colour is their look, not a
// white-out. The colour allowed is what the object shows at its corners.
const std::map<std::string, std::string>& DeclaredBackgrounds() {
    static const std::map<std::string, std::string> backgrounds = {
        {"UILoading", "Background"},
        {"UINotice", "ImageBG"},
        {"UIRoomList", "RoomScroll"},
    };
    return backgrounds;
}

// A colour bin: each channel to 16 levels, so the shades of one anti-aliased fill count as one.
int Bin(Rgb c) { return ((c.r >> 4) << 8) | ((c.g >> 4) << 4) | (c.b >> 4); }
Rgb BinColour(int bin) { return {((bin >> 8) & 15) * 16 + 8, ((bin >> 4) & 15) * 16 + 8, (bin & 15) * 16 + 8}; }

struct ScreenRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // screen pixels, bottom-left origin, x1 and y1 past the end
    int Area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
};

platform::Vector2 Centre(const platform::Transform& t) {
    const auto corners = t.getWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

ScreenRect OnScreen(const platform::Transform& t, ScreenSize screen) {
    const auto corners = t.getWorldCorners();
    const auto clampTo = [](float v, int hi) { return std::clamp(static_cast<int>(std::lround(v)), 0, hi); };
    return {clampTo(std::min(corners[0].x, corners[2].x), screen.width), clampTo(std::min(corners[0].y, corners[2].y), screen.height),
            clampTo(std::max(corners[0].x, corners[2].x), screen.width), clampTo(std::max(corners[0].y, corners[2].y), screen.height)};
}

// Whether `inner` lies wholly inside `outer` on screen.
bool Inside(const platform::Transform& inner, const platform::Transform& outer, ScreenSize screen) {
    const ScreenRect a = OnScreen(inner, screen);
    const ScreenRect b = OnScreen(outer, screen);
    return a.x0 >= b.x0 && a.y0 >= b.y0 && a.x1 <= b.x1 && a.y1 <= b.y1;
}

// The path of `t` below the window's root ("Board/StartBtn").
std::string PathBelow(const platform::Transform& t, const platform::Transform& root) {
    std::string path;
    for (const platform::Transform* at = &t; at != nullptr && at != &root; at = at->parent()) {
        path = path.empty() ? at->gameObject().name() : at->gameObject().name() + "/" + path;
    }
    return path.empty() ? root.gameObject().name() : path;
}

// A button that takes clicks and draws something, neither empty nor covering the whole screen.
bool Visible(const platform::Button& button, ScreenSize screen) {
    if (!button.enabled() || !button.gameObject().activeInHierarchy() || !button.isInteractable()) return false;
    const int area = OnScreen(button.transform(), screen).Area();
    if (area == 0 || area >= screen.width * screen.height * 9 / 10) return false;
    for (const platform::Graphic* g : button.gameObject().getComponentsInChildren<platform::Graphic>(false)) {
        if (g->enabled() && g->gameObject().activeInHierarchy() && g->color().a >= 0.1f) return true;
    }
    return false;
}

// A plate is a frame that says nothing by itself: a button's own colour or a panel, bar or
// button sprite ("ui_..."). An icon ("icon_...", a piece, a reward) says what it is.
bool IsPlate(const platform::UiImage& image) {
    const platform::Sprite* sprite = image.sprite().get();
    return sprite == nullptr || sprite->name().starts_with("ui_");
}

// Whether the player can tell what the button does: it shows a text (filled by the template or
// by the window's code), or an icon on it or as itself.
bool CarriesALabel(const platform::Button& button) {
    const platform::SceneObject& obj = button.gameObject();
    for (const platform::Graphic* g : obj.getComponentsInChildren<platform::Graphic>(false)) {
        if (!g->enabled() || !g->gameObject().activeInHierarchy()) continue;
        if (dynamic_cast<const platform::Text*>(g) != nullptr || dynamic_cast<const platform::RichLabel*>(g) != nullptr) return true;
        if (const auto* image = dynamic_cast<const platform::UiImage*>(g); image != nullptr && !IsPlate(*image)) return true;
    }
    return false;
}

// The windows whose every visible button must carry a label or an icon.
const std::set<std::string>& LabelledWindows() {
    static const std::set<std::string> windows = {"UILogin", "UIGameWin", "UIStage", "UIBuild", "UIAddStep", kHud};
    return windows;
}

class WhiteOut : public testing::WindowWorld, public ::testing::WithParamInterface<ScreenSize> {
protected:
    static bool RegisterTypes() {
        registerPlatformTypes();
        registerGameTypes();
        return true;
    }

    WhiteOut() {
        static const bool registered = RegisterTypes();
        (void)registered;
        screen = GetParam();
        host.runtime().device().screenWidth = screen.width;
        host.runtime().device().screenHeight = screen.height;
        platform::SceneObject* ui = platform::Scene::find("UI");
        EXPECT_NE(ui, nullptr);
        if (ui == nullptr) return;
        auto& scaler = ui->addComponent<platform::CanvasScaler>();
        scaler.setUiScaleMode(platform::CanvasScaleMode::ScaleWithScreenSize);
        scaler.setReferenceResolution({1080.0f, 1920.0f});
        // Four stripes under the windows, each a quarter of the screen.
        platform::SceneObject& backdrop = host.runtime().scene().createObject("Backdrop", &ui->transform());
        ::testsupport::Stretch(backdrop);
        backdrop.transform().setAsFirstSibling();
        const std::array<platform::Color, 4> stripes = {platform::Color{0.55f, 0.1f, 0.45f, 1.0f}, platform::Color{0.1f, 0.45f, 0.4f, 1.0f},
                                                        platform::Color{0.45f, 0.4f, 0.05f, 1.0f}, platform::Color{0.15f, 0.2f, 0.6f, 1.0f}};
        for (size_t i = 0; i < stripes.size(); ++i) {
            platform::SceneObject& stripe = host.runtime().scene().createObject("Stripe" + std::to_string(i), &backdrop.transform());
            platform::Transform& t = stripe.transform();
            t.makeRect();
            t.setAnchorMin({static_cast<float>(i) / 4.0f, 0.0f});
            t.setAnchorMax({static_cast<float>(i + 1) / 4.0f, 1.0f});
            t.setAnchoredPosition({0.0f, 0.0f});
            t.setSizeDelta({0.0f, 0.0f});
            auto& image = stripe.addComponent<platform::UiImage>();
            image.setColor(stripes[i]);
            image.setRaycastTarget(false);
        }
    }

    platform::Image Capture() {
        platform::Image shot;
        platform::ScreenCapture::captureToImage([&](const platform::Image& image) { shot = image; });
        Step(1, 0.0f);
        return shot;
    }

    Rgb At(const platform::Image& image, int x, int y) const { return PixelAt(image, x, image.height - 1 - y); }

    // The colour that covers most of `area`, and its share.
    std::pair<int, double> Commonest(const platform::Image& image, ScreenRect area) const {
        std::map<int, int> counts;
        for (int y = area.y0; y < area.y1; ++y) {
            for (int x = area.x0; x < area.x1; ++x) ++counts[Bin(At(image, x, y))];
        }
        std::pair<int, int> best{-1, 0};
        for (const auto& [bin, count] : counts) {
            if (count > best.second) best = {bin, count};
        }
        return {best.first, area.Area() > 0 ? static_cast<double>(best.second) / area.Area() : 0.0};
    }

    // The colours the declared background shows at its corners.
    std::set<int> BackgroundBins(const platform::Image& image, const std::string& name, const platform::Transform& root) const {
        std::set<int> bins;
        const auto found = DeclaredBackgrounds().find(name);
        if (found == DeclaredBackgrounds().end()) return bins;
        const platform::Transform* background = root.find(found->second);
        if (background == nullptr) {
            ADD_FAILURE() << name << ": no declared background " << found->second;
            return bins;
        }
        const ScreenRect r = OnScreen(*background, screen);
        if (r.Area() == 0) return bins;
        const int dx = std::max(1, (r.x1 - r.x0) / 50);
        const int dy = std::max(1, (r.y1 - r.y0) / 50);
        for (const int x : {r.x0 + dx, r.x1 - 1 - dx}) {
            for (const int y : {r.y0 + dy, r.y1 - 1 - dy}) bins.insert(Bin(At(image, x, y)));
        }
        return bins;
    }

    // A rectangle stretched between two anchors of its parent, for the planted-fault cases.
    platform::SceneObject& MakeRect(const char* name, platform::Transform* parent, platform::Vector2 anchorMin,
                                    platform::Vector2 anchorMax) {
        platform::SceneObject& object = host.runtime().scene().createObject(name, parent);
        platform::Transform& t = object.transform();
        t.makeRect();
        t.setAnchorMin(anchorMin);
        t.setAnchorMax(anchorMax);
        t.setAnchoredPosition({0.0f, 0.0f});
        t.setSizeDelta({0.0f, 0.0f});
        return object;
    }

    // What a player would see wrong in the window shown now, one line each.
    void Check(const std::string& name, const platform::Transform& root, std::vector<std::string>& faults) {
        const platform::Image shot = Capture();
        const std::string where = name + " at " + SizeText(screen);
        if (shot.width != screen.width || shot.height != screen.height) {
            faults.push_back(where + ": no capture");
            return;
        }
        const ScreenRect area = OnScreen(root, screen);
        const auto [bin, share] = Commonest(shot, area);
        if (share > 0.6 && BackgroundBins(shot, name, root).count(bin) == 0) {
            std::ostringstream line;
            line << where << ": one colour (" << BinColour(bin) << ") covers " << static_cast<int>(share * 100.0) << " % of the window";
            faults.push_back(line.str());
        }

        platform::Canvas::forceUpdateCanvases();
        const platform::EventSystem* events = platform::EventSystem::current();
        ASSERT_NE(events, nullptr);
        for (const platform::Button* button : root.gameObject().getComponentsInChildren<platform::Button>(false)) {
            if (!Visible(*button, screen)) continue;
            if (LabelledWindows().count(name) != 0 && !CarriesALabel(*button)) {
                faults.push_back(where + ": " + PathBelow(button->transform(), root) + " shows neither a label nor an icon");
            }
            const platform::Vector2 c = Centre(button->transform());
            if (c.x < 0.0f || c.y < 0.0f || c.x >= static_cast<float>(screen.width) || c.y >= static_cast<float>(screen.height)) continue;
            const std::vector<platform::UiRaycastHit> hits = events->raycastAll(c);
            const platform::Graphic* top = hits.empty() ? nullptr : hits.front().graphic;
            if (top != nullptr && top->transform().isChildOf(button->transform())) continue;
            const platform::Button* above = top != nullptr ? top->gameObject().getComponentInParent<platform::Button>() : nullptr;
            if (above != nullptr && (Inside(button->transform(), above->transform(), screen) ||
                                     Inside(above->transform(), button->transform(), screen))) {
                continue;
            }
            std::ostringstream line;
            line << where << ": a touch at the centre of " << PathBelow(button->transform(), root) << " ("
                 << static_cast<int>(c.x) << ", " << static_cast<int>(c.y) << ") hits "
                 << (top == nullptr ? std::string("nothing") : PathBelow(top->transform(), root));
            faults.push_back(line.str());
        }
    }

    ScreenSize screen;
};

TEST_P(WhiteOut, EveryWindowShowsItsPartsAndEveryVisibleButtonTakesATouchAtItsCentre) {
    const std::vector<std::string> names = WindowNames();
    ASSERT_GT(names.size(), 40u) << "the window templates were found";
    std::vector<std::string> faults;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        if (name == kHud) {
            const platform::Ref<platform::Template> prefab = GameBundleManager::GetPrefab(name);
            ASSERT_TRUE(prefab) << name;
            platform::SceneObject& hud = platform::Scene::instantiate(*prefab, manager->layerNormal());
            Step(1, 0.0f);
            Check(name, hud.transform(), faults);
            platform::Scene::destroy(hud);
            Step(1, 0.0f);
            continue;
        }
        PlainWindow* window = nullptr;
        try {
            window = manager->Create<PlainWindow>(name);
        } catch (const std::exception& e) {
            faults.push_back(name + ": cannot be made: " + e.what());
            continue;
        }
        ASSERT_NE(window, nullptr);
        manager->ShowWithoutAnim(window);
        Step(1, 0.0f);
        Check(name, *window->transform, faults);
        manager->HideWithoutAnim(window);
        window->DestoryWindow();
        Step(1, 0.0f);
    }
    std::string all;
    for (const std::string& line : faults) all += "\n  " + line;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all;
}

// The check finds what it is there for: a window whose sheet draws one flat colour over the whole
// screen, and a button that a later picture covers. The same window without the two faults passes.
TEST_P(WhiteOut, APlantedWhiteSheetAndACoveredButtonAreFound) {
    for (const bool faulty : {true, false}) {
        SCOPED_TRACE(faulty ? "planted faults" : "mended");
        platform::SceneObject& root = MakeRect("Planted", manager->layerPopUp(), {0.0f, 0.0f}, {1.0f, 1.0f});
        platform::SceneObject& sheet = MakeRect("Sheet", &root.transform(), {0.0f, 0.0f}, {1.0f, 1.0f});
        auto& sheetImage = sheet.addComponent<platform::UiImage>();
        sheetImage.setColor(faulty ? platform::Color{1.0f, 1.0f, 1.0f, 1.0f} : platform::Color{1.0f, 1.0f, 1.0f, 0.0f});
        platform::SceneObject& play = MakeRect("Play", &root.transform(), {0.4f, 0.45f}, {0.6f, 0.55f});
        auto& playImage = play.addComponent<platform::UiImage>();
        playImage.setColor({0.2f, 0.7f, 0.3f, 1.0f});
        play.addComponent<platform::Button>();
        platform::SceneObject& cover = MakeRect("Cover", &root.transform(), {0.35f, 0.4f}, {0.65f, 0.6f});
        auto& coverImage = cover.addComponent<platform::UiImage>();
        coverImage.setColor({0.3f, 0.3f, 0.3f, 1.0f});
        cover.setActive(faulty);
        Step(1, 0.0f);
        std::vector<std::string> faults;
        Check("Planted", root.transform(), faults);
        std::string all;
        for (const std::string& line : faults) all += "\n  " + line;
        if (faulty) {
            ASSERT_EQ(faults.size(), 2u) << all;
            EXPECT_NE(faults[0].find("covers"), std::string::npos) << all;
            EXPECT_NE(faults[1].find("a touch at the centre of Play"), std::string::npos) << all;
            EXPECT_NE(faults[1].find("hits Cover"), std::string::npos) << all;
        } else {
            EXPECT_TRUE(faults.empty()) << all;
        }
        platform::Scene::destroy(root);
        Step(1, 0.0f);
    }
}

// A plain plate of a button in one of the labelled windows is found; the same button with a text
// on it, or with an icon, passes.
TEST_P(WhiteOut, AButtonWithoutALabelIsFound) {
    enum class On { Nothing, Text, Icon };
    platform::Sprite star({}, {}, {}, 100.0f, {}, "icon_star");
    for (const On on : {On::Nothing, On::Text, On::Icon}) {
        SCOPED_TRACE(static_cast<int>(on));
        platform::SceneObject& root = MakeRect("Planted", manager->layerPopUp(), {0.0f, 0.0f}, {1.0f, 1.0f});
        platform::SceneObject& play = MakeRect("Play", &root.transform(), {0.4f, 0.45f}, {0.6f, 0.55f});
        play.addComponent<platform::UiImage>().setColor({0.2f, 0.7f, 0.3f, 1.0f});
        play.addComponent<platform::Button>();
        platform::SceneObject& face = MakeRect("Face", &play.transform(), {0.1f, 0.1f}, {0.9f, 0.9f});
        if (on == On::Text) {
            auto& text = face.addComponent<platform::Text>();
            text.setText("Play");
            text.setRaycastTarget(false);
        } else if (on == On::Icon) {
            auto& icon = face.addComponent<platform::UiImage>();
            icon.setSprite(platform::Ref<platform::Sprite>(&star));
            icon.setRaycastTarget(false);
        }
        Step(1, 0.0f);
        std::vector<std::string> faults;
        Check("UILogin", root.transform(), faults);
        std::string all;
        for (const std::string& line : faults) all += "\n  " + line;
        if (on == On::Nothing) {
            ASSERT_EQ(faults.size(), 1u) << all;
            EXPECT_NE(faults[0].find("Play shows neither a label nor an icon"), std::string::npos) << all;
        } else {
            EXPECT_TRUE(faults.empty()) << all;
        }
        platform::Scene::destroy(root);
        Step(1, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, WhiteOut, ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{720, 1280}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace tovanest
