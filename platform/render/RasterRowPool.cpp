#include "platform/render/RasterRowPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

// Set on a thread while it draws a band: a call made from inside one runs by itself.
thread_local bool t_inBand = false;

int threadsFor(int asked) {
    if (asked > 0) return std::min(asked, RasterRowPool::kMaxThreads);
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, RasterRowPool::kMaxThreads);
}

class Pool {
public:
    using BandFn = int64_t (*)(void*, int, int);

    Pool() { start(threadsFor(0)); }
    ~Pool() { stop(); }

    void resize(int threads) {
        std::lock_guard<std::mutex> caller(m_callerMutex);
        if (threads == static_cast<int>(m_workers.size()) + 1) return;
        stop();
        start(threads);
    }
    int threads() const { return static_cast<int>(m_workers.size()) + 1; }

    int64_t run(int begin, int end, BandFn fn, void* body) {
        if (t_inBand || m_workers.empty() || end - begin < 2) return fn(body, begin, end);
        std::unique_lock<std::mutex> caller(m_callerMutex, std::try_to_lock);
        if (!caller.owns_lock()) return fn(body, begin, end);
        std::unique_lock<std::mutex> lock(m_mutex);
        // Several bands a thread: threads that wake late still find work.
        m_job = Job{fn, body, begin, end, std::min(4 * (static_cast<int>(m_workers.size()) + 1), end - begin), 0, 0, 0};
        ++m_generation;
        m_wake.notify_all();
        drawBands(lock);
        m_done.wait(lock, [this] { return m_job.completed == m_job.bands; });
        return m_job.sum;
    }

private:
    struct Job {
        BandFn fn = nullptr;
        void* body = nullptr;
        int begin = 0, end = 0;
        int bands = 0;
        int next = 0;       // the next band to hand out
        int completed = 0;  // bands drawn
        int64_t sum = 0;
    };

    void start(int threads) {
        m_stop = false;
        m_stopping = false;
        for (int i = 1; i < threads; ++i) m_workers.emplace_back([this] { work(); });
    }
    void stop() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_workers) t.join();
        m_workers.clear();
    }

    // Takes bands of the current job until none is left; `lock` holds m_mutex.
    void drawBands(std::unique_lock<std::mutex>& lock) {
        while (m_job.next < m_job.bands) {
            const Job job = m_job;
            const int band = m_job.next++;
            const int rows = job.end - job.begin;
            const int from = job.begin + static_cast<int>(static_cast<int64_t>(rows) * band / job.bands);
            const int to = job.begin + static_cast<int>(static_cast<int64_t>(rows) * (band + 1) / job.bands);
            lock.unlock();
            t_inBand = true;
            const int64_t drawn = job.fn(job.body, from, to);
            t_inBand = false;
            lock.lock();
            m_job.sum += drawn;
            if (++m_job.completed == m_job.bands) m_done.notify_all();
        }
    }

    void work() {
        std::unique_lock<std::mutex> lock(m_mutex);
        uint64_t seen = m_generation.load();
        for (;;) {
            // The quads of a frame come one after another: a worker that has just drawn watches
            // for the next one a little while before it goes to sleep (waking takes longer).
            lock.unlock();
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(kWatchMicroseconds);
            for (int i = 0; m_generation.load(std::memory_order_acquire) == seen && !m_stopping.load(); ++i) {
                if ((i & 63) == 0 && std::chrono::steady_clock::now() >= until) break;
            }
            lock.lock();
            m_wake.wait(lock, [&] { return m_stop || m_generation.load() != seen; });
            if (m_stop) return;
            seen = m_generation.load();
            drawBands(lock);
        }
    }

    static constexpr int kWatchMicroseconds = 300;

    std::mutex m_callerMutex;  // one caller at a time
    std::mutex m_mutex;        // the job and the generation
    std::condition_variable m_wake;
    std::condition_variable m_done;
    Job m_job;
    std::atomic<uint64_t> m_generation{0};  // changed under m_mutex, watched without it
    bool m_stop = false;
    std::atomic<bool> m_stopping{false};
    std::vector<std::thread> m_workers;
};

Pool& pool() {
    static Pool instance;
    return instance;
}

}  // namespace

int64_t RasterRowPool::run(int begin, int end, BandFn fn, void* body) { return pool().run(begin, end, fn, body); }

void RasterRowPool::setThreadCount(int threads) { pool().resize(threadsFor(threads)); }

int RasterRowPool::threadCount() { return pool().threads(); }

}  // namespace platform
