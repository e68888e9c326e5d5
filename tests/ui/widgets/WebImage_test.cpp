// Web images over the real web transport, from a loopback server: downloaded once, cached in the
// data folder under the MD5 of the address, served from there afterwards, and every way a
// request can fail ending that request (and the ones waiting for it).
#include "ui/widgets/WebImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/App.h"
#include "platform/device/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/png.h"
#include "platform/scene/FileQueue.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneGraph.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/TempDir.h"
#include "platform/text/Md5.h"
#include "platform/ui/UiImage.h"
#include "platform/web/WebService.h"

namespace tovanest {
namespace {

namespace fs = std::filesystem;
using platform::Log;
using platform::LogLevel;

// A 2 × 1 picture: a red texel and a blue one.
std::string Picture() {
    // Four bytes per texel in the order red, green, blue, alpha, so 2 × 1 × 4 = 8 values: the
    // first four are opaque red, the last four opaque blue. Tests compare a cache file with a
    // fresh call of this function, so the encoder must give the same bytes each time.
    platform::Image image;
    image.width = 2;
    image.height = 1;
    image.rgba = {255, 0, 0, 255, 0, 0, 255, 255};
    return platform::encodePng(image);
}

// Takes a copy, so the caller's string stays as it is. It is only given hex digits, which are
// plain ASCII, so no negative char reaches toupper.
std::string Upper(std::string hex) {
    std::transform(hex.begin(), hex.end(), hex.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
    return hex;
}

// What one request reported.
struct Outcome {
    // Counters instead of flags: an action that runs twice gives 2 and fails a check for 1.
    int started = 0;
    int downloaded = 0;
    int loaded = 0;
    int ended = 0;
    // Kept in order of arrival, so a test can check that the values never fall and that the last
    // one is 100.
    std::vector<int> progress;
    std::vector<std::string> errors;
};

// GoogleTest builds a new fixture for each test, so each one starts with its own server, data
// folder and runtime. The server and the folder are members and exist before the constructor body
// runs, which lets the body register routes and pass the folder to the runtime.
class WebImageTest : public ::testing::Test {
protected:
    WebImageTest() {
        App::developMode = true;
        // Runs on a server thread, not on the test's. The status is read only after the gate has
        // opened, so a status set while an answer is held back still applies to it.
        m_server.route("GET", "/pic.png", [this](const platform::LoopbackRequest&) {
            if (m_gated) m_gate.wait();
            platform::LoopbackResponse response;
            response.status = m_picStatus;
            response.body = m_picStatus == 200 ? Picture() : "gone";
            response.contentType = "image/png";
            return response;
        });
        // Leaves the response's status alone and sends a body that cannot be decoded, so the
        // transfer itself goes through and the request fails only when the image is loaded.
        m_server.route("GET", "/text", [](const platform::LoopbackRequest&) {
            platform::LoopbackResponse response;
            response.body = "not a picture";
            return response;
        });
        Log::setCapture(true);
        Log::clear();
        platform::RuntimeOptions options;
        options.dataDir = m_dir.path().string();
        options.transport = platform::TransportKind::Curl;
        m_runtime = std::make_unique<platform::Runtime>(options);
        m_runtime->startup();
    }
    ~WebImageTest() override {
        // The gate opens first: a test that stops early on a failed ASSERT may leave a handler
        // blocked in the wait, and nothing else would release it. The runtime is then reset by
        // hand, before the log is cleared, so that entries written during its teardown are cleared
        // too.
        OpenGate();
        m_runtime.reset();
        App::developMode = false;
        Log::clear();
    }

    std::string Url(const std::string& path) const { return m_server.baseUrl() + path; }
    // Builds the expected path without calling WebImage::CacheFileName, so a change to the naming
    // there shows up as a failure here. The name is the hash alone, 32 upper-case digits without
    // an extension.
    fs::path CacheFile(const std::string& path) const {
        return m_dir.path() / "WebRender" / Upper(platform::Md5::hex(Url(path)));
    }
    // Each comparison adds 0 or 1. A request counts as soon as the server has recorded it, which
    // happens before its handler answers: the gate test sees 1 here while the answer is still
    // held.
    size_t Requests(const std::string& path) const {
        size_t n = 0;
        for (const auto& r : m_server.requests()) n += r.path == path;
        return n;
    }

    // Every call creates a new object, even under a name used before, so a loop that calls it
    // again gets a target with no picture on it.
    platform::UiImage& Image(const std::string& name = "Target") {
        return m_runtime->scene().createObject(name).addComponent<platform::UiImage>();
    }
    // A request whose callbacks fill `out`; not started.
    WebImage& Request(const std::string& address, platform::UiImage* target, Outcome& out) {
        // The actions hold `out` by reference, so it must live until the request has ended or been
        // destroyed. With a fade time of 0 the picture needs no further frames to appear; a test
        // that wants a fade calls setFadeTime again, and the later value wins.
        return WebImage::get()
            .load(address)
            .into(target)
            .setFadeTime(0.0f)
            .withStartAction([&out] { ++out.started; })
            .withDownloadedAction([&out] { ++out.downloaded; })
            .withDownloadProgressChangedAction([&out](int p) { out.progress.push_back(p); })
            .withLoadedAction([&out] { ++out.loaded; })
            .withErrorAction([&out](const std::string& e) { out.errors.push_back(e); })
            .withEndAction([&out] { ++out.ended; });
    }

    // At the default of 1/60 s per frame, 30 frames make half a second of frame time, however long
    // they really take.
    void Step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) m_runtime->step(dt);
    }
    // Frames until pred holds, waiting on the sockets and the file worker between frames
    // (bounded in frames and in real time).
    bool PumpUntil(const std::function<bool()>& pred) {
        // The condition is checked before each frame, so one that already holds costs no frame,
        // and a test goes on in the state left by the very frame that met it. The check after the
        // loop covers the last frame. The file worker is flushed before the step, so that frame
        // can already use its results.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int i = 0; i < 3000 && std::chrono::steady_clock::now() < deadline; ++i) {
            if (pred()) return true;
            m_runtime->service<platform::WebService>().waitForActivity(5);
            platform::FileQueue::current().flush();
            Step();
        }
        return pred();
    }
    static std::string Shown(const platform::UiImage& image) {
        const platform::Sprite* sprite = image.sprite().get();
        if (!sprite || !sprite->texture()) return "<none>";
        const platform::Texture& t = *sprite->texture();
        return std::to_string(t.width()) + "x" + std::to_string(t.height()) +
               (t.getPixel32(0, 0).r == 255 && t.getPixel32(1, 0).b == 255 ? " red-blue" : " other");
    }
    // Looks up by name the scene objects that requests live on, so it stays true until the last of
    // them is gone.
    bool RequestObjectsLeft() const { return platform::Scene::find("WebRender") != nullptr; }

    // The future is stored before the flag is set, so a handler that sees the flag finds a future
    // it can wait on. Call this at most once per test: the promise is never renewed, and a second
    // get_future on it throws.
    void CloseGate() {
        m_gate = m_gatePromise.get_future().share();
        m_gated = true;
    }
    // The exchange lets only the first call after CloseGate set the promise. The destructor calls
    // this again after a test has opened the gate, and a second set_value would throw.
    void OpenGate() {
        if (m_gated.exchange(false)) m_gatePromise.set_value();
    }

    // Declared before the server, which its handler threads outlive.
    std::promise<void> m_gatePromise;
    std::shared_future<void> m_gate;
    // Atomic, like the status below, because the test writes it while handler threads read it.
    std::atomic<bool> m_gated{false};
    std::atomic<int> m_picStatus{200};
    platform::LoopbackServer m_server;
    platform::TempDir m_dir{"tovanest-webimage"};
    std::unique_ptr<platform::Runtime> m_runtime;
};

TEST_F(WebImageTest, APictureIsDownloadedOnceCachedUnderItsMd5AndThenServedFromTheCache) {
    Outcome first;
    platform::UiImage& image = Image();
    WebImage& request = Request(Url("/pic.png"), &image, first);
    // The start action runs inside this call: the count is checked before any frame has been
    // stepped.
    request.start();
    EXPECT_EQ(first.started, 1);
    ASSERT_TRUE(PumpUntil([&] { return first.ended == 1; }));
    EXPECT_EQ(Shown(image), "2x1 red-blue");
    EXPECT_EQ(first.downloaded, 1);
    EXPECT_EQ(first.loaded, 1);
    EXPECT_TRUE(first.errors.empty());
    ASSERT_FALSE(first.progress.empty());
    EXPECT_EQ(first.progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(first.progress.begin(), first.progress.end()));
    EXPECT_TRUE(request.success);
    EXPECT_EQ(request.uniqueHash, CacheFile("/pic.png").filename().string());
    EXPECT_EQ(Requests("/pic.png"), 1u);

    // The end of the request does not promise that the file is on disk; flushing waits for the
    // file worker before the file is read. The comparison below is byte for byte, so the cache has
    // to hold the download as it came, not a picture encoded again.
    platform::FileQueue::current().flush();
    std::ifstream file(CacheFile("/pic.png"), std::ios::binary);
    ASSERT_TRUE(file) << "the cache file " << CacheFile("/pic.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), Picture());

    // A second request, into a sprite renderer, finds the file: no request goes out.
    Outcome second;
    auto& renderer = m_runtime->scene().createObject("Sprite").addComponent<platform::SpriteRenderer>();
    WebImage::get()
        .load(Url("/pic.png"))
        .into(&renderer)
        .setFadeTime(0.0f)
        .withDownloadedAction([&] { ++second.downloaded; })
        .withEndAction([&] { ++second.ended; })
        .start();
    ASSERT_TRUE(PumpUntil([&] { return second.ended == 1; }));
    // The downloaded action also runs for a picture taken from the cache, so it does not mean that
    // anything went over the network.
    EXPECT_EQ(second.downloaded, 1);
    ASSERT_NE(renderer.sprite(), nullptr);
    EXPECT_EQ(renderer.sprite()->texture()->width(), 2);
    EXPECT_EQ(Requests("/pic.png"), 1u) << "served from the cache";
    EXPECT_TRUE(WebImage::underProcessWebRenderes.empty());

    // The requests' objects go half a second after they finish; the pictures stay.
    EXPECT_TRUE(RequestObjectsLeft());
    // 31 frames are about 0.517 s, just past the half second. No frame ran between the second
    // request's end and the check above, so its object was still there.
    Step(31);
    EXPECT_FALSE(RequestObjectsLeft());
    EXPECT_EQ(Shown(image), "2x1 red-blue");
    EXPECT_EQ(Log::count(LogLevel::Error, ""), 0u);
}

TEST_F(WebImageTest, TwoRequestsForOneAddressInOneFrameShareOneDownload) {
    Outcome a, b;
    platform::UiImage& first = Image("A");
    platform::UiImage& second = Image("B");
    Request(Url("/pic.png"), &first, a).start();
    // Starts before any frame has run, so the first download is still under way and this request
    // has to wait for it.
    Request(Url("/pic.png"), &second, b).start();
    ASSERT_TRUE(PumpUntil([&] { return a.ended == 1 && b.ended == 1; }));
    EXPECT_EQ(Requests("/pic.png"), 1u);
    EXPECT_EQ(Shown(first), "2x1 red-blue");
    EXPECT_EQ(Shown(second), "2x1 red-blue");
    EXPECT_EQ(a.downloaded, 1);
    EXPECT_EQ(b.downloaded, 1);
    EXPECT_TRUE(WebImage::underProcessWebRenderes.empty());
}

// Every failed download ends its request and the requests that waited for it, and takes the
// address off the list of downloads under way, so a later request for it runs normally.
TEST_F(WebImageTest, AFailedDownloadEndsItsRequestsAndALaterRequestFetchesAgain) {
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        std::string path;
        std::string error;
    };
    // Each error is only the beginning of the expected message. The dropped connection lists no
    // reason after the colon, so any reason is accepted there.
    const Case cases[] = {
        {"an HTTP error", [this] { m_picStatus = 404; }, "/pic.png", "Error while downloading the image : HTTP/1.1 404 Not Found"},
        {"a dropped connection", [this] { m_server.fault("/pic.png", platform::LoopbackFault{0, 0, true, ""}); },
         "/pic.png", "Error while downloading the image : "},
        {"an answer that is not a picture", [] {}, "/text", "Loading image file has been failed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_server.clearRequests();
        c.breakIt();
        Outcome failed, waiting;
        platform::UiImage& image = Image();
        Request(Url(c.path), &image, failed).start();
        Request(Url(c.path), &Image("Waiting"), waiting).start();
        ASSERT_TRUE(PumpUntil([&] { return failed.ended == 1 && waiting.ended == 1; }));
        for (const Outcome* o : {&failed, &waiting}) {
            ASSERT_EQ(o->errors.size(), 1u);
            // Searching backwards from position 0 can only match at the start, so a result of 0
            // means that the message begins with the expected text.
            EXPECT_EQ(o->errors[0].rfind(c.error, 0), 0u) << o->errors[0];
            // No error placeholder is set here, so the loaded action stays silent; with one set it
            // would run.
            EXPECT_EQ(o->loaded, 0);
        }
        EXPECT_EQ(Shown(image), "<none>");
        EXPECT_TRUE(WebImage::underProcessWebRenderes.empty());
        // Lets a write that is still queued finish first; otherwise the file could appear after
        // the check.
        platform::FileQueue::current().flush();
        EXPECT_FALSE(fs::exists(CacheFile(c.path))) << "nothing is cached";

        // Undone before the `continue`, so that the next case starts from a working server. The
        // text address has no good answer to fetch later, so it skips the rest.
        m_picStatus = 200;
        m_server.clearFaults();
        if (c.path != "/pic.png") continue;
        Outcome later;
        platform::UiImage& again = Image();
        Request(Url(c.path), &again, later).start();
        ASSERT_TRUE(PumpUntil([&] { return later.ended == 1; })) << "the address is not stuck as under way";
        EXPECT_EQ(Shown(again), "2x1 red-blue");
        platform::FileQueue::current().flush();
        // The retry has just cached the picture. If the file stayed, the dropped connection case
        // would be served from it and never reach the server.
        fs::remove(CacheFile(c.path));
    }
}

TEST_F(WebImageTest, ABrokenCacheFileIsFetchedAgainAndReplaced) {
    // Opening a file for writing does not create its folder, so the folder has to be there first.
    fs::create_directories(m_dir.path() / "WebRender");
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the request looks for it.
    std::ofstream(CacheFile("/pic.png"), std::ios::binary) << "\x89PNG cut short";
    Outcome out;
    platform::UiImage& image = Image();
    Request(Url("/pic.png"), &image, out).start();
    ASSERT_TRUE(PumpUntil([&] { return out.ended == 1; }));
    EXPECT_EQ(Shown(image), "2x1 red-blue");
    EXPECT_EQ(Requests("/pic.png"), 1u);
    EXPECT_TRUE(Log::contains(LogLevel::Error, "does not decode; it is downloaded again"));
    platform::FileQueue::current().flush();
    std::ifstream file(CacheFile("/pic.png"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), Picture());
}

TEST_F(WebImageTest, BadRequestsEndWithTheirErrorAndGoHalfASecondLater) {
    platform::UiImage& target = Image();
    struct Case {
        const char* what;
        std::string address;
        bool withTarget;
        std::string error;
    };
    const Case cases[] = {
        {"no address", "", true, "Url has not been set. Use 'load' funtion to set image url."},
        {"not an address", "no address at all", true, "Url is not correct.Invalid URI: "},
        {"not a web address", "file:///etc/passwd", true, "Url is not correct.Invalid URI: The URI scheme is not http or https."},
        {"no target", Url("/pic.png"), false, "Target has not been set. Use 'into' function to set target component."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome out;
        // Built by hand because Request() always sets a target, and one case has to go without.
        WebImage& request = WebImage::get()
                                .load(c.address)
                                .withErrorAction([&](const std::string& e) { out.errors.push_back(e); })
                                .withEndAction([&] { ++out.ended; });
        if (c.withTarget) request.into(&target);
        request.start();
        ASSERT_EQ(out.errors.size(), 1u);
        EXPECT_EQ(out.errors[0].rfind(c.error, 0), 0u) << out.errors[0];
        EXPECT_EQ(out.ended, 1);
        EXPECT_FALSE(request.success);
        request.start();  // a request runs once
        EXPECT_EQ(out.errors.size(), 1u);
        // The two steps test both sides of the half second: 24 frames are 0.4 s, and 7 more make
        // 31, about 0.517 s. Each case must end with no object left, because the lookup by name
        // would find it in the next one.
        Step(24);
        EXPECT_TRUE(RequestObjectsLeft()) << "0.4 s after the end";
        Step(7);
        EXPECT_FALSE(RequestObjectsLeft());
    }
    EXPECT_EQ(Requests("/pic.png"), 0u);
    EXPECT_FALSE(fs::exists(m_dir.path() / "etc"));
}

TEST_F(WebImageTest, TheErrorPlaceholderAndTheLoadingPlaceholderShowOnTheTarget) {
    platform::Texture loading(4, 4, "loading");
    platform::Texture broken(3, 3, "broken");
    platform::UiImage& image = Image();
    Outcome out;
    m_picStatus = 500;
    WebImage& request = Request(Url("/pic.png"), &image, out)
                            .setLoadingPlaceholder(&loading)
                            .setErrorPlaceholder(&broken);
    request.start();
    // Checked with no frame stepped, so the placeholder has to be put on the target by start()
    // itself.
    EXPECT_EQ(image.sprite()->texture()->name(), "loading");
    ASSERT_TRUE(PumpUntil([&] { return out.ended == 1; }));
    EXPECT_EQ(image.sprite()->texture()->name(), "broken");
    EXPECT_EQ(out.errors.size(), 1u);
    EXPECT_EQ(out.loaded, 1) << "the error placeholder ends like a shown picture";
}

TEST_F(WebImageTest, AFadeRaisesTheTargetsOwnAlphaAndWithoutCacheTheFileGoes) {
    platform::UiImage& image = Image();
    // An alpha other than 1 shows that the fade ends at the target's own value and not at full
    // opacity.
    image.setColor({1, 1, 1, 0.8f});
    Outcome out;
    Request(Url("/pic.png"), &image, out).setFadeTime(0.5f).setCached(false).start();
    // Waits for the download and not for the end, because the fade is still to come and the checks
    // below need its first frame.
    ASSERT_TRUE(PumpUntil([&] { return out.downloaded == 1; }));
    EXPECT_EQ(out.loaded, 0);
    EXPECT_LT(image.color().a, 0.1f);
    Step(15);  // 0.25 s
    // Halfway through the 0.5 s fade: 0.8 × 0.25 / 0.5 = 0.4. One frame changes the alpha by about
    // 0.027, so the tolerance allows for nearly two frames.
    EXPECT_NEAR(image.color().a, 0.4f, 0.05f);
    Step(16);
    EXPECT_FLOAT_EQ(image.color().a, 0.8f);
    EXPECT_EQ(out.loaded, 1);
    EXPECT_EQ(out.ended, 1);
    platform::FileQueue::current().flush();
    EXPECT_FALSE(fs::exists(CacheFile("/pic.png"))) << "not kept without cache";
    EXPECT_TRUE(fs::is_directory(m_dir.path() / "WebRender"));
}

// A request destroyed while its download runs gives the address up; the request that waited
// for it fetches the picture itself.
TEST_F(WebImageTest, ARequestGoneMidDownloadHandsTheAddressToTheOneWaiting) {
    // Closed before the first request starts, so its answer is held and the download is sure to be
    // running when its object is destroyed.
    CloseGate();
    Outcome gone, waiting;
    platform::UiImage& image = Image();
    WebImage& first = Request(Url("/pic.png"), &Image("First"), gone);
    first.start();
    Request(Url("/pic.png"), &image, waiting).start();
    ASSERT_TRUE(PumpUntil([&] { return Requests("/pic.png") == 1; }));
    platform::destroy(first.gameObject());
    // This frame runs while the answer is still held, so the first request is gone before its
    // picture can arrive.
    Step();
    OpenGate();
    ASSERT_TRUE(PumpUntil([&] { return waiting.ended == 1; }));
    EXPECT_EQ(Shown(image), "2x1 red-blue");
    // One request from the destroyed object and one from the request that had waited. The second
    // passes the handler without waiting, as the gate is open by then.
    EXPECT_EQ(Requests("/pic.png"), 2u);
    EXPECT_EQ(gone.ended, 0);
    EXPECT_TRUE(WebImage::underProcessWebRenderes.empty());
}

TEST(WebImageCacheName, IsTheUpperCaseMd5OfTheAddressWithOtherCharactersAsQuestionMarks) {
    EXPECT_EQ(WebImage::CacheFileName("abc"), "900150983CD24FB0D6963F7D28E17F72");
    // The two bytes C3 A9 are one character and give one question mark, not two. The literal is
    // split because the b would otherwise be read as a further digit of the hex escape.
    EXPECT_EQ(WebImage::CacheFileName("a\xC3\xA9" "b"), Upper(platform::Md5::hex("a?b")));
    EXPECT_EQ(WebImage::CacheFileName("\xF0\x9F\x98\x80"), Upper(platform::Md5::hex("?")));
    // Only the hash of the address becomes the name, so none of its slashes or dots can lead out
    // of the cache folder.
    const std::string traversal = WebImage::CacheFileName("http://127.0.0.1/../../etc/passwd?f=/x/../y");
    EXPECT_EQ(traversal.size(), 32u);
    EXPECT_EQ(traversal.find_first_not_of("0123456789ABCDEF"), std::string::npos);
}

}  // namespace
}  // namespace tovanest
