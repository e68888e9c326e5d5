// The frames of a simulated runtime on the curl transport while three requests to the loopback
// server run: the frame whose update sends them, and every frame until all three are done.
// Time is the mean of the sending frame. Counters (microseconds): start_max_us the sending frame,
// next_max_us the frame after it (the first network phase of the requests), done_max_us a frame
// in which an answer landed, frame_max_us and frame_p99_us over every frame of every round, and
// round_max_mean_us the slowest frame of a round on average. Arg 0 keeps one server (connections
// are reused); arg 1 gives every round a new server, so each round connects afresh as the game's
// periodic pings do.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/web/Web.h"
#include "platform/web/WebService.h"

namespace {

using Clock = std::chrono::steady_clock;

// Sends the armed requests in its next update.
class Pinger : public platform::Behaviour {
public:
    void arm(std::vector<std::string> urls) { m_urls = std::move(urls); }
    void update() override {
        for (const auto& url : m_urls) m_sent.push_back(platform::Web::get(url)->send());
        m_urls.clear();
    }
    int doneCount() const {
        return static_cast<int>(std::count_if(m_sent.begin(), m_sent.end(), [](const auto& r) { return r->isDone(); }));
    }
    bool allSucceeded() const {
        return std::all_of(m_sent.begin(), m_sent.end(),
                           [](const auto& r) { return r->result() == platform::WebResult::Success; });
    }
    void clear() { m_sent.clear(); }
    size_t sentCount() const { return m_sent.size(); }

private:
    std::vector<std::string> m_urls;
    std::vector<std::shared_ptr<platform::WebRequest>> m_sent;
};

std::unique_ptr<platform::LoopbackServer> makeServer() {
    auto server = std::make_unique<platform::LoopbackServer>();
    for (const char* path : {"/ping/a", "/ping/b", "/ping/c"}) {
        server->route("GET", path, [](const platform::LoopbackRequest&) {
            return platform::LoopbackResponse{200, {}, "pong", "text/plain"};
        });
    }
    return server;
}

double stepTimed(platform::Runtime& runtime) {
    const auto t0 = Clock::now();
    runtime.step(1.0f / 60.0f);
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

struct Round {
    double start = 0.0;
    double next = 0.0;
    double doneMax = 0.0;
    double frameMax = 0.0;
    int frames = 0;
    bool ok = false;
};

// One frame sends three requests; frames run (waiting on the network between them, outside the
// frames) until all three are done. Every frame's time goes to `times`.
Round runRound(platform::Runtime& runtime, Pinger& pinger, const platform::LoopbackServer& server,
               std::vector<double>& times) {
    auto& web = runtime.service<platform::WebService>();
    pinger.clear();
    pinger.arm({server.baseUrl() + "/ping/a", server.baseUrl() + "/ping/b", server.baseUrl() + "/ping/c"});
    Round round;
    round.start = stepTimed(runtime);
    round.frameMax = round.start;
    round.frames = 1;
    times.push_back(round.start);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (pinger.doneCount() < 3 && Clock::now() < deadline) {
        web.waitForActivity(5);
        const int before = pinger.doneCount();
        const double t = stepTimed(runtime);
        if (round.frames == 1) round.next = t;
        ++round.frames;
        times.push_back(t);
        round.frameMax = std::max(round.frameMax, t);
        if (pinger.doneCount() > before) round.doneMax = std::max(round.doneMax, t);
    }
    round.ok = pinger.sentCount() == 3 && pinger.doneCount() == 3 && pinger.allSucceeded();
    return round;
}

void webFrames(benchmark::State& state) {
    const bool freshServer = state.range(0) != 0;
    platform::RuntimeOptions options;  // no data folder: nothing on disk
    options.mode = platform::RunMode::Simulated;
    options.transport = platform::TransportKind::Curl;
    platform::Runtime runtime(options);
    runtime.startup();
    auto& pinger = platform::Scene::createObject("Pinger").addComponent<Pinger>();
    runtime.step(1.0f / 60.0f);  // the start pass

    std::vector<double> times;
    times.reserve(static_cast<size_t>(state.max_iterations) * 32 + 64);
    auto server = makeServer();
    if (!runRound(runtime, pinger, *server, times).ok) {  // warm-up: first connections, curl's first use
        state.SkipWithError("the warm-up requests failed");
        return;
    }
    times.clear();

    double startMax = 0.0, nextMax = 0.0, doneMax = 0.0, frameMax = 0.0, roundMaxSum = 0.0;
    for (auto _ : state) {
        if (freshServer) server = makeServer();  // outside the timed frames
        Round round = runRound(runtime, pinger, *server, times);
        if (!round.ok) {
            state.SkipWithError("a request failed or timed out");
            break;
        }
        state.SetIterationTime(round.start);
        startMax = std::max(startMax, round.start);
        nextMax = std::max(nextMax, round.next);
        doneMax = std::max(doneMax, round.doneMax);
        frameMax = std::max(frameMax, round.frameMax);
        roundMaxSum += round.frameMax;
    }
    pinger.clear();
    const double rounds = std::max<double>(1.0, static_cast<double>(state.iterations()));
    std::sort(times.begin(), times.end());
    state.counters["start_max_us"] = startMax * 1e6;
    state.counters["next_max_us"] = nextMax * 1e6;
    state.counters["done_max_us"] = doneMax * 1e6;
    state.counters["frame_max_us"] = frameMax * 1e6;
    state.counters["frame_p99_us"] = times.empty() ? 0.0 : times[times.size() * 99 / 100] * 1e6;
    state.counters["round_max_mean_us"] = roundMaxSum / rounds * 1e6;
    state.counters["frames_per_round"] = static_cast<double>(times.size()) / rounds;
}

}  // namespace

BENCHMARK(webFrames)->ArgName("fresh_server")->Arg(0)->Arg(1)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);
