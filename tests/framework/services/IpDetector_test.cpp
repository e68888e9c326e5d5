/*
 * Runs the IP lookup over real HTTP against a loopback server and checks what reaches the
 * callback, the stored copy, the log and the country code. SetUp resets the detector's static
 * state, routes the lookup and starts a runtime; StartApp then creates the app and the detector,
 * and hooks the detector into the app's frame. After that a test calls Lookup and steps frames
 * until the outcome shows. Stored data or a changed server answer has to be in place before the
 * lookup that should meet it.
 */
#include "framework/services/IpDetector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneGraph.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/TempDir.h"
#include "platform/web/WebService.h"
#include "tests/framework/AppTestSupport.h"

namespace tovanest {
namespace {

using platform::Log;
using platform::LogLevel;

// The country code is in lower case on purpose: the parsed data must keep "de" while
// GetCountryCode gives "DE", which shows where the conversion happens.
constexpr const char* kAnswer =
    R"({"status":"success","country":"Germany","countryCode":"de","region":"BE","regionName":"Berlin",)"
    R"("city":"Berlin","zip":"10115","query":"203.0.113.7"})";
// Differs from the first answer in country, city and address, so a test can tell the stored copy
// from the network's answer.
constexpr const char* kOtherAnswer =
    R"({"status":"success","country":"Japan","countryCode":"JP","region":"13","regionName":"Tokyo",)"
    R"("city":"Minato","query":"198.51.100.20"})";

// The app on the real web transport, with the lookup pointed at a loopback server. The app's
// frame calls the detector's Update, as the game's shell does.
class IpDetectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static members survive from one test to the next, and an answer left in force would keep
        // a lookup from asking the network.
        IpDetector::UserIpData.reset();
        IpDetector::ServiceUrl = m_server.baseUrl() + "/json";
        m_status = 200;
        m_body = kAnswer;
        m_calls.clear();
        m_seen.clear();
        m_server.clearFaults();
        m_server.clearRequests();
        // The handler reads status and body when a request comes in, so a test can change them
        // after SetUp without routing again.
        m_server.route("GET", "/json", [this](const platform::LoopbackRequest&) {
            if (m_gated) m_gateFuture.wait();  // held until the test opens the gate
            platform::LoopbackResponse response;
            response.status = m_status;
            response.body = m_body;
            response.contentType = "application/json";
            return response;
        });
        // Gives the app's own pings an answer, on a path that LookupRequests does not count.
        m_server.route("GET", "/ping", [](const platform::LoopbackRequest&) { return platform::LoopbackResponse{}; });
        Log::setCapture(true);
        Log::clear();
        platform::RuntimeOptions options;
        options.dataDir = m_dir.path().string();
        options.transport = platform::TransportKind::Curl;
        m_runtime = std::make_unique<platform::Runtime>(options);
        m_runtime->startup();
        // The data folder belongs to the fixture object and outlives a single runtime. Tests that
        // call SetUp again in a loop would otherwise find the answer stored in the pass before.
        platform::Prefs::deleteAll();
    }
    void TearDown() override {
        // Goes first, so that a handler still waiting at the gate is released before the rest is
        // taken down.
        OpenGate();
        // The detector goes before the runtime it was working in; the frame hook checks for a
        // missing detector.
        m_detector.reset();
        m_runtime.reset();
        IpDetector::UserIpData.reset();
        IpDetector::ServiceUrl.clear();
        App::developMode = false;
        Log::clear();
    }

    // Starts the app (its pings go to the loopback server too), in or out of develop mode.
    void StartApp(bool develop = false) {
        testing::HookLog().clear();
        auto& object = m_runtime->scene().createObject("App");
        auto& loader = object.addComponent<testing::RecordingLoader>();
        // Set before the first frame, in which the loader brings up the app.
        App::PingSites = {{"t1", m_server.baseUrl() + "/ping"}};
        m_runtime->step(1.0f / 60.0f);
        App::developMode = develop;
        ASSERT_NE(loader.app(), nullptr);
        m_app = &testing::AppOf(loader);
        m_detector = std::make_unique<IpDetector>();
        m_app->onUpdate = [this] {
            if (!m_detector) return;
            // The outcome is read before Update runs, so it is noted as the frame found it,
            // whatever Update then does with it. None is skipped and only the last entry is
            // compared: the same outcome seen in ten frames, even with None in between, gives one
            // entry.
            const IpDetector::IpState result = m_detector->Result();
            if (result != IpDetector::IpState::None && (m_seen.empty() || m_seen.back() != result)) {
                m_seen.push_back(result);
            }
            m_detector->Update();
        };
    }

    // Each callback appends to m_calls, so its size is the number of deliveries and an empty
    // optional stands for a failure. Without a condition, an empty function is passed on.
    void Lookup(std::function<bool()> condition = {}) {
        m_detector->GetUserIpInformation(
            [this](const std::optional<IpDetector::IpData>& data) { m_calls.push_back(data); }, std::move(condition));
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) m_runtime->step(1.0f / 60.0f);
    }

    // Frames until pred holds, waiting on the sockets between frames (bounded in frames and time).
    bool PumpUntil(const std::function<bool()>& pred) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Two limits apply: ten seconds of real time, and 3000 frames, which at 1/60 s are 50
        // seconds of game time. A lookup that gets stuck therefore fails the test instead of
        // hanging it.
        for (int i = 0; i < 3000 && std::chrono::steady_clock::now() < deadline; ++i) {
            if (pred()) return true;
            m_runtime->service<platform::WebService>().waitForActivity(5);
            Step();
        }
        // Asked once more, because the last frame may have brought the result just as a limit was
        // reached.
        return pred();
    }

    // Holds the lookup's answer until OpenGate.
    void CloseGate() {
        // The future is set before the flag, since a handler that sees the flag goes straight on
        // to wait on the future. A promise hands out its future only once, so a fixture can close
        // its gate a single time.
        m_gateFuture = m_gatePromise.get_future().share();
        m_gated = true;
    }
    void OpenGate() {
        // The exchange lets only the first call after closing fulfil the promise. TearDown calls
        // this again, and a second set_value would throw.
        if (m_gated.exchange(false)) m_gatePromise.set_value();
    }

    size_t LookupRequests() const {
        size_t count = 0;
        // The comparison adds 1 for a lookup and 0 for other paths, such as the pings.
        for (const auto& request : m_server.requests()) count += request.path == "/json";
        return count;
    }

    // Declared before the server, which its handler threads outlive.
    std::promise<void> m_gatePromise;
    std::shared_future<void> m_gateFuture;
    std::atomic<bool> m_gated{false};
    platform::LoopbackServer m_server;
    platform::TempDir m_dir{"tovanest-ip"};
    std::unique_ptr<platform::Runtime> m_runtime;
    testing::RecordingApp* m_app = nullptr;
    std::unique_ptr<IpDetector> m_detector;
    std::vector<std::optional<IpDetector::IpData>> m_calls;
    std::vector<IpDetector::IpState> m_seen;  // outcomes the frames found (repeats folded)
    int m_status = 200;
    std::string m_body = kAnswer;
};

TEST_F(IpDetectorTest, TheNetworkAnswerIsDeliveredOnceStoredAsReceivedAndAskedForOnlyOnce) {
    StartApp();
    Lookup();
    ASSERT_TRUE(PumpUntil([&] { return !m_calls.empty(); }));
    // Extra frames after the delivery would expose a callback that is run a second time.
    Step(3);
    ASSERT_EQ(m_calls.size(), 1u);
    ASSERT_TRUE(m_calls[0].has_value());
    EXPECT_EQ(m_calls[0]->Status, "success");
    EXPECT_EQ(m_calls[0]->Country, "Germany");
    EXPECT_EQ(m_calls[0]->IpAddress, "203.0.113.7");
    EXPECT_EQ(m_calls[0]->Region, "BE");
    EXPECT_EQ(m_calls[0]->RegionName, "Berlin");
    EXPECT_EQ(m_calls[0]->City, "Berlin");
    // Compared with the whole text of the answer: the store holds the body as it was received, not
    // a version written back from the parsed fields.
    EXPECT_EQ(DB::GetString("UserIPData"), kAnswer);
    EXPECT_EQ(IpDetector::GetCountryCode(), "DE");

    const auto requests = m_server.requests();
    const auto lookup = std::find_if(requests.begin(), requests.end(), [](const auto& r) { return r.path == "/json"; });
    ASSERT_NE(lookup, requests.end());
    EXPECT_EQ(lookup->method, "GET");
    EXPECT_EQ(lookup->query, "");
    EXPECT_EQ(lookup->body, "");

    // With an answer in force a second lookup neither registers its callback nor asks again.
    Lookup();
    Step(10);
    EXPECT_EQ(m_calls.size(), 1u);
    EXPECT_EQ(LookupRequests(), 1u);
}

TEST_F(IpDetectorTest, AStoredAnswerIsInForceAtOnceAndTheNetworkOnlyRefreshesIt) {
    DB::SetString("UserIPData", kAnswer);
    m_body = kOtherAnswer;
    StartApp();
    Lookup();
    EXPECT_EQ(IpDetector::GetCountryCode(), "DE");  // before any frame or network answer
    Step();
    ASSERT_EQ(m_calls.size(), 1u);
    ASSERT_TRUE(m_calls[0].has_value());
    EXPECT_EQ(m_calls[0]->City, "Berlin");

    // The refresh replaces the stored copy and the code in force, but the callback was already
    // served by the stored answer and is not run again.
    ASSERT_TRUE(PumpUntil([&] { return DB::GetString("UserIPData") == kOtherAnswer; }));
    Step(3);
    EXPECT_EQ(m_calls.size(), 1u);
    EXPECT_EQ(IpDetector::GetCountryCode(), "JP");
}

TEST_F(IpDetectorTest, FailuresCallBackWithNoneAndStoreNothing) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::optional<platform::LoopbackFault> fault;
        IpDetector::IpState outcome;
    };
    // The server error carries a valid body, so the status alone must decide there. The array and
    // null bodies are valid JSON, but not the object that the lookup needs, and count as data
    // errors just like the broken one.
    const Case cases[] = {
        {"server error", 500, kAnswer, {}, IpDetector::IpState::NetError},
        {"not found", 404, "", {}, IpDetector::IpState::NetError},
        {"dropped connection", 200, kAnswer, platform::LoopbackFault{0, 0, true, ""}, IpDetector::IpState::NetError},
        {"broken body", 200, "<html>203.0.113.7</html>", {}, IpDetector::IpState::DataError},
        {"array body", 200, "[\"203.0.113.7\"]", {}, IpDetector::IpState::DataError},
        {"null body", 200, "null", {}, IpDetector::IpState::DataError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row gets a new runtime and app. The fixture has already been set up once, so that
        // round is taken down first. Status, body and fault are set after SetUp, which resets
        // them.
        TearDown();
        SetUp();
        m_status = c.status;
        m_body = c.body;
        if (c.fault) m_server.fault("/json", *c.fault);
        StartApp();
        Lookup();
        ASSERT_TRUE(PumpUntil([&] { return !m_calls.empty(); }));
        Step(3);
        ASSERT_EQ(m_calls.size(), 1u);
        EXPECT_FALSE(m_calls[0].has_value());
        // A list with exactly one entry also proves that no other outcome was seen on the way.
        EXPECT_EQ(m_seen, std::vector<IpDetector::IpState>{c.outcome});
        EXPECT_FALSE(DB::HasKey("UserIPData"));
        EXPECT_FALSE(IpDetector::UserIpData.has_value());
        // Outside develop mode the answer never reaches the log.
        EXPECT_EQ(Log::count(LogLevel::Info, "203.0.113.7") + Log::count(LogLevel::Error, "203.0.113.7"), 0u);
        m_calls.clear();
    }
}

TEST_F(IpDetectorTest, AStoredCopyThatDoesNotParseIsDeletedAndLookedUpAgain) {
    // One copy is cut off in the middle, the other is valid JSON without an object. Both have to
    // be treated as unusable.
    for (const char* stored : {"{\"countryCode\": ", "null"}) {
        SCOPED_TRACE(stored);
        TearDown();
        SetUp();
        DB::SetString("UserIPData", stored);
        StartApp();
        Lookup();
        // Checked before a frame has run: the bad copy is removed within the lookup call itself,
        // not when the network answers.
        EXPECT_FALSE(DB::HasKey("UserIPData"));
        EXPECT_TRUE(Log::contains(LogLevel::Error, "does not parse; it is deleted and looked up again"));
        ASSERT_TRUE(PumpUntil([&] { return !m_calls.empty(); }));
        ASSERT_TRUE(m_calls[0].has_value());
        EXPECT_EQ(m_calls[0]->CountryCode, "de");
        EXPECT_EQ(DB::GetString("UserIPData"), kAnswer);
        EXPECT_EQ(LookupRequests(), 1u);
        m_calls.clear();
    }
}

TEST_F(IpDetectorTest, TheAnswerIsLoggedOnlyInDevelopMode) {
    for (bool develop : {false, true}) {
        SCOPED_TRACE(develop);
        TearDown();
        SetUp();
        // The stored copy and the network answer hold different addresses, so the checks below can
        // tell which of the two was logged.
        DB::SetString("UserIPData", kOtherAnswer);
        StartApp(develop);
        Lookup();
        ASSERT_TRUE(PumpUntil([&] { return DB::GetString("UserIPData") == kAnswer; }));
        // Comparing with the flag covers both directions: the text must be there in develop mode
        // and absent outside it.
        EXPECT_EQ(Log::contains(LogLevel::Info, "198.51.100.20"), develop);  // the stored copy
        EXPECT_EQ(Log::contains(LogLevel::Info, "203.0.113.7"), develop);    // the network answer
        EXPECT_EQ(Log::contains(LogLevel::Info, "Minato"), develop);
    }
}

TEST_F(IpDetectorTest, ANetworkFailureReplacesAStoredAnswerStillWaitingForItsCondition) {
    DB::SetString("UserIPData", kAnswer);
    m_status = 503;
    StartApp();
    bool active = false;
    // The condition stays false for the whole test. It holds back the stored answer but not a
    // failure, so the callback still runs, with no data.
    Lookup([&] { return active; });
    ASSERT_TRUE(PumpUntil([&] { return !m_calls.empty(); }));
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_FALSE(m_calls[0].has_value());
    EXPECT_EQ(DB::GetString("UserIPData"), kAnswer);  // the stored copy stays
    // The failure changes what the callback is told, not the answer in force, so the code still
    // comes from the stored copy.
    EXPECT_EQ(IpDetector::GetCountryCode(), "DE");
}

TEST_F(IpDetectorTest, AStoredAnswerWaitsForItsConditionAndALaterFailureCallsNothing) {
    DB::SetString("UserIPData", kAnswer);
    m_status = 503;
    // Closed before the lookup starts, so that the 503 cannot arrive while the stored answer is
    // still waiting for its condition.
    CloseGate();
    StartApp();
    bool active = false;
    m_detector->GetUserIpInformation(
        [this](const std::optional<IpDetector::IpData>& data) { m_calls.push_back(data); },
        [&] { return active; });
    Step(2);
    EXPECT_TRUE(m_calls.empty());
    active = true;
    Step();
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_TRUE(m_calls[0].has_value());

    OpenGate();  // now the failure arrives
    // The first entry comes from the stored answer and the second from the failure. Waiting for
    // two makes sure that the failure was really seen before the test checks that it called
    // nothing.
    ASSERT_TRUE(PumpUntil([&] { return m_seen.size() == 2; }));
    EXPECT_EQ(m_seen.back(), IpDetector::IpState::NetError);
    Step(3);
    EXPECT_EQ(m_calls.size(), 1u);
}

TEST_F(IpDetectorTest, WithoutAConfiguredServiceTheLookupFailsWithoutARequest) {
    // SetUp has filled in the loopback address, so it is removed before the detector is created.
    IpDetector::ServiceUrl.clear();
    StartApp();
    App::developMode = true;  // the missing setting is told to developers only
    Lookup();
    Step(2);
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_FALSE(m_calls[0].has_value());
    EXPECT_EQ(LookupRequests(), 0u);
    EXPECT_TRUE(Log::contains(LogLevel::Info, "no lookup service is configured"));
    App::developMode = false;
}

TEST_F(IpDetectorTest, WithoutAnAnswerTheCountryCodeComesFromTheSystemLanguage) {
    using L = platform::SystemLanguage;
    // No answer is in force here, so the language alone decides. Portuguese gives BR and English
    // US, and both written forms of Chinese give CN, while plain Chinese, Dutch and an unknown
    // language give an empty code.
    const std::pair<L, const char*> cases[] = {
        {L::Korean, "KR"},     {L::Russian, "RU"},    {L::Indonesian, "ID"},        {L::ChineseTraditional, "CN"},
        {L::ChineseSimplified, "CN"}, {L::Portuguese, "BR"}, {L::Japanese, "JP"},   {L::Italian, "IT"},
        {L::German, "DE"},     {L::French, "FR"},     {L::Turkish, "TR"},           {L::Thai, "TH"},
        {L::Polish, "PL"},     {L::Spanish, "ES"},    {L::Vietnamese, "VN"},        {L::Afrikaans, "ZA"},
        {L::English, "US"},    {L::Dutch, ""},        {L::Chinese, ""},             {L::Unknown, ""},
    };
    for (const auto& [language, code] : cases) {
        m_runtime->device().systemLanguage = language;
        EXPECT_EQ(IpDetector::GetCountryCode(), code) << static_cast<int>(language);
    }
    // An answer without a country code also falls back on the language.
    m_runtime->device().systemLanguage = L::Portuguese;
    IpDetector::UserIpData = IpDetector::IpData{};
    // A single space rather than an empty text: a blank code has to count as missing too, and with
    // Portuguese set the result is BR.
    IpDetector::UserIpData->CountryCode = " ";
    EXPECT_EQ(IpDetector::GetCountryCode(), "BR");
}

TEST_F(IpDetectorTest, TheFirstDetectorIsTheInstance) {
    // The fixture's own detector is created only in StartApp, which this test does not call, so
    // this one really is the first.
    IpDetector first;
    {
        IpDetector second;
        EXPECT_EQ(IpDetector::Instance, &first);
    }
    // The second detector is gone by now. Its end must not clear the pointer, just as its creation
    // did not take it over.
    EXPECT_EQ(IpDetector::Instance, &first);
}

}  // namespace
}  // namespace tovanest
