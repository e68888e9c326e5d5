// Frames that draw text in real faces: the first frame rasterises every glyph into the atlases,
// every later frame with the same text rasterises none ("rasterised/frame" stays 0) and only
// shapes and samples.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/device/DeviceProfile.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontTable.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Text.h"

namespace {

using namespace platform;

// Someone looks at the screen: every frame is drawn.
class WatchedScreen : public RenderBackend {
public:
    bool wantsScreen() const override { return true; }
    // The finished image is dropped here, so the measured time has no cost for showing it.
    void present(const Image&) override {}
    void pollInput(InputState&) override {}
};

// Sets up four labels once, steps past the frames that fill the atlases, then times single frames
// in which no label is touched.
void UnchangedTextFrame(benchmark::State& state) {
    FontTable table;
    FontTable::parse(R"({"families": {"Sans": {"regular": "truetype/dejavu/DejaVuSans.ttf",
                                                 "bold": "truetype/dejavu/DejaVuSans-Bold.ttf"},
                                       "Hei": {"regular": "truetype/wqy/wqy-microhei.ttc"}},
                         "fonts": {"default": ["Sans", "Hei"]}})",
                     table, nullptr);
    FontTable::set(table);
    TestHost host;
    host.runtime().device().screenWidth = 540;
    host.runtime().device().screenHeight = 960;
    WatchedScreen screen;
    Renderer::current().setBackend(&screen);
    SceneGraph& scene = host.runtime().scene();
    SceneObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    // The literals are split after some escapes because a hex escape takes in every hex digit that
    // follows: without the break, \x9F before "er" would swallow the e, and \x9C before
    // "bungsraum" the b.
    const char* texts[] = {"Level 12", "Gr\xC3\xB6\xC3\x9F" "er \xC3\x9C" "bungsraum: <b>f\xC3\xBC" "nf</b> Z\xC3\xBC" "ge",
                           "\xE5\xBC\x80\xE5\x8F\x91\xE8\x80\x85\xE6\xA8\xA1\xE5\xBC\x8F", "Coins 1000"};
    // The labels land at y = 800, 650, 500 and 350; each is 120 high, which leaves 30 between
    // neighbours.
    float y = 800.0f;
    for (const char* t : texts) {
        RichLabel& label = scene.createObject("Label", &canvas.transform()).addComponent<RichLabel>();
        Transform& r = label.rectTransform();
        r.setAnchorMin({0.0f, 0.0f});
        r.setAnchorMax({0.0f, 0.0f});
        r.setPivot({0.0f, 0.0f});
        r.setAnchoredPosition({20.0f, y});
        r.setSizeDelta({500.0f, 120.0f});
        label.setText(t);
        label.setEnableAutoSizing(true);
        label.setFontSizeMax(56.0f);
        y -= 150.0f;
    }
    host.step(2);  // laid out, every glyph in its atlas
    // Read after the two warm-up frames, so their glyphs do not count towards the result.
    const int64_t before = GlyphAtlas::rasterisations();
    for (auto _ : state) host.step();
    // kAvgIterations divides the difference by the number of iterations: 5 glyphs over 100 frames
    // would show as 0.05.
    state.counters["rasterised/frame"] = benchmark::Counter(
        static_cast<double>(GlyphAtlas::rasterisations() - before), benchmark::Counter::kAvgIterations);
    // The backend is a local of this function, so the renderer has to let go of its pointer before
    // the function returns.
    Renderer::current().setBackend(nullptr);
    FontTable::set(std::nullopt);
}
BENCHMARK(UnchangedTextFrame)->Unit(benchmark::kMillisecond);

}  // namespace
