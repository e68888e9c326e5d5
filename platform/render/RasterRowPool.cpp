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

class Pool {
public:
    using BandFn = int64_t (*)(void*, int, int);

    Pool() {
        const unsigned cores = std::thread::hardware_concurrency();
        const int threads = std::clamp(static_cast<int>(cores), 1, 8);
        for (int i = 1; i < threads; ++i) m_workers.emplace_back([this] { work(); });
    }
    ~Pool() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_workers) t.join();
    }

    int64_t run(int begin, int end, BandFn fn, void* body) {
        std::unique_lock<std::mutex> caller(m_callerMutex, std::try_to_lock);
        if (!caller.owns_lock() || m_workers.empty() || end - begin < 2) return fn(body, begin, end);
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

    // Takes bands of the current job until none is left; `lock` holds m_mutex.
    void drawBands(std::unique_lock<std::mutex>& lock) {
        while (m_job.next < m_job.bands) {
            const Job job = m_job;
            const int band = m_job.next++;
            const int rows = job.end - job.begin;
            const int from = job.begin + static_cast<int>(static_cast<int64_t>(rows) * band / job.bands);
            const int to = job.begin + static_cast<int>(static_cast<int64_t>(rows) * (band + 1) / job.bands);
            lock.unlock();
            const int64_t drawn = job.fn(job.body, from, to);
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

}  // namespace

int64_t RasterRowPool::run(int begin, int end, BandFn fn, void* body) {
    static Pool pool;
    return pool.run(begin, end, fn, body);
}

}  // namespace platform
