#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/scene/AsyncOperation.h"

namespace platform {

class Runtime;

// One file read by a FileQueue: done in the async-completion phase of a frame after the worker
// has read it.
class FileRead : public AsyncOperation {
public:
    // The file existed and its bytes were read.
    bool found() const { return m_found; }
    const std::string& bytes() const { return m_bytes; }
    // Why an existing file could not be read ("" when it was read or did not exist).
    const std::string& error() const { return m_error; }

private:
    friend class FileQueue;
    void finish(bool found, std::string bytes, std::string error);

    bool m_found = false;
    std::string m_bytes;
    std::string m_error;
};

// Reads, writes, deletes files and creates folders on a worker thread of its own, so the frame
// never waits for the disk (a write syncs the file, which can take longer than a frame). A
// runtime service: Runtime::service<FileQueue>(), or current().
//
// Jobs run one at a time in the order they were queued, so a read queued after a write of the
// same file reads what was written. Writes go through Files::writeAllBytes (the whole new file or
// the old one, never a torn one). A read completes like any async operation, in the
// async-completion phase of a later frame; a write, removal or folder that fails is logged as an
// error in that phase. The destructor finishes every queued job before it returns. No thread runs
// until the first job is queued.
class FileQueue {
public:
    explicit FileQueue(Runtime& runtime);
    ~FileQueue();
    FileQueue(const FileQueue&) = delete;
    FileQueue& operator=(const FileQueue&) = delete;

    // The current runtime's queue (made now when needed); throws std::logic_error without a runtime.
    static FileQueue& current();

    void createDirectory(std::string path);
    void write(std::string path, std::string bytes);
    void remove(std::string path);
    std::shared_ptr<FileRead> read(std::string path);

    // Jobs queued or running.
    size_t size() const;
    // Blocks until every job queued so far has run (tests, shutdown). Reads it ran still complete
    // in the next async-completion phase.
    void flush();

private:
    enum class Kind { CreateDirectory, Write, Remove, Read };
    struct Job {
        Kind kind = Kind::Write;
        std::string path;
        std::string bytes;
        std::shared_ptr<FileRead> read;
    };
    struct Finished {
        std::shared_ptr<FileRead> read;  // none: a failed job of another kind
        bool found = false;
        std::string bytes;
        std::string error;
    };

    void queue(Job job);
    void run();
    // The async-completion phase work: completes the reads and logs the failures that finished.
    void poll();

    Runtime& m_runtime;
    int m_hook = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;  // a job was queued, or stop
    std::condition_variable m_idle;  // a job finished
    std::deque<Job> m_jobs;          // queued, not taken yet
    size_t m_running = 0;            // taken by the worker, not finished
    std::vector<Finished> m_finished;  // shared with the worker
    std::vector<Finished> m_batch;     // the main thread's, kept to reuse its storage
    bool m_stop = false;
    std::thread m_worker;  // started by the first job
};

}  // namespace platform
