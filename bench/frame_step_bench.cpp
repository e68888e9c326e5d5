// One simulated frame over 2,000 live behaviours (update and lateUpdate each frame), with the
// heap allocations per frame as a counter (an idle frame should make none).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/AllocationCounter.h"

namespace {

class Spinner : public platform::Behaviour {
public:
    void update() override { m_angle += 1.5f; }
    void lateUpdate() override { m_sum += m_angle; }
    float m_angle = 0.0f;
    float m_sum = 0.0f;
};

void frameStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    platform::RuntimeOptions options;  // no data folder: preferences in memory, nothing on disk
    platform::Runtime runtime(options);
    runtime.startup();
    for (int i = 0; i < count; ++i) {
        platform::Scene::createObject("Spinner" + std::to_string(i)).addComponent<Spinner>();
    }
    runtime.step(1.0f / 60.0f);  // the start pass
    int64_t allocations = 0;
    {
        testsupport::AllocationCounter counter;
        for (auto _ : state) runtime.step(1.0f / 60.0f);
        allocations = counter.count();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(frameStep)->Arg(2000)->Unit(benchmark::kMicrosecond);
