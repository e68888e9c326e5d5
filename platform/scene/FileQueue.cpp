/*
 * Runs file jobs on one background thread and delivers their outcomes in the runtime's
 * async-completion phase. queue() appends a job, run() takes jobs from the front and does the disk
 * work unlocked, and poll(), called by the phase hook, completes the reads and logs the failures.
 * The job list, the running count, the finished list and the stop flag are shared under m_mutex,
 * while m_batch belongs to poll() alone.
 */
#include "platform/scene/FileQueue.h"

#include <utility>

#include "platform/device/Files.h"
#include "platform/device/Log.h"
#include "platform/scene/Phase.h"
#include "platform/scene/Runtime.h"

namespace platform {

// The results are stored before markDone(), so whoever sees the operation done also finds its
// bytes and error in place.
void FileRead::finish(bool found, std::string bytes, std::string error) {
    m_found = found;
    m_bytes = std::move(bytes);
    m_error = std::move(error);
    setProgress(1.0f);
    markDone();
}

FileQueue::FileQueue(Runtime& runtime) : m_runtime(runtime) {
    m_hook = m_runtime.registerPhaseHook(Phase::AsyncCompletions, [this] { poll(); });
}

FileQueue::~FileQueue() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // run() returns only once m_stop is set and m_jobs is empty, so this join waits for every
    // queued job. The worker is not joinable when no job was ever queued.
    if (m_worker.joinable()) m_worker.join();
    m_runtime.unregisterPhaseHook(m_hook);
    for (Finished& f : m_finished) {
        if (!f.read && !f.error.empty()) Log::error(f.error);
    }
}

FileQueue& FileQueue::current() { return Runtime::current().service<FileQueue>(); }

void FileQueue::createDirectory(std::string path) { queue(Job{Kind::CreateDirectory, std::move(path), {}, nullptr}); }

void FileQueue::write(std::string path, std::string bytes) {
    queue(Job{Kind::Write, std::move(path), std::move(bytes), nullptr});
}

void FileQueue::remove(std::string path) { queue(Job{Kind::Remove, std::move(path), {}, nullptr}); }

std::shared_ptr<FileRead> FileQueue::read(std::string path) {
    auto op = std::make_shared<FileRead>();
    queue(Job{Kind::Read, std::move(path), {}, op});
    return op;
}

void FileQueue::queue(Job job) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
        // Checked and started under the lock, so two callers cannot both start a worker.
        if (!m_worker.joinable()) m_worker = std::thread([this] { run(); });
    }
    m_wake.notify_one();
}

size_t FileQueue::size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A job being run has already left m_jobs, so m_running keeps it in the count.
    return m_jobs.size() + m_running;
}

void FileQueue::flush() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && m_running == 0; });
}

void FileQueue::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_jobs.empty()) return;  // stopping, and nothing is left to do
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        ++m_running;
        // The disk work runs unlocked, so queue(), size() and poll() do not wait for it.
        lock.unlock();
        Finished done;
        switch (job.kind) {
            case Kind::CreateDirectory: done.error = Files::createDirectory(job.path).error; break;
            case Kind::Write: done.error = Files::writeAllBytes(job.path, job.bytes).error; break;
            case Kind::Remove: done.error = Files::deleteFile(job.path).error; break;
            case Kind::Read:
                done.read = std::move(job.read);
                // A missing file is not an error: found stays false and error stays empty.
                if (Files::exists(job.path)) {
                    FileValue<std::string> bytes = Files::readAllBytes(job.path);
                    done.found = bytes.ok;
                    done.bytes = std::move(bytes.value);
                    done.error = std::move(bytes.error);
                }
                break;
        }
        lock.lock();
        // The count drops and the result is stored under one lock, so once flush() returns, the
        // next poll() finds the results.
        --m_running;
        if (done.read || !done.error.empty()) m_finished.push_back(std::move(done));
        m_idle.notify_all();
    }
}

void FileQueue::poll() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_finished.empty()) return;
        // m_batch is empty here, so the swap empties m_finished and lets finish() and the logging
        // run without the lock.
        m_batch.swap(m_finished);
    }
    for (Finished& f : m_batch) {
        if (f.read) {
            f.read->finish(f.found, std::move(f.bytes), std::move(f.error));
        } else {
            Log::error(f.error);
        }
    }
    m_batch.clear();
}

}  // namespace platform
