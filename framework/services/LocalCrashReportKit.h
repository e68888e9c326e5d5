#pragma once

#include <deque>
#include <string>

#include "framework/services/CrashReportKit.h"

namespace tovanest {

// The crash-report kit of this machine: keeps the newest records in memory (what a crash report
// would carry), oldest dropped first.
class LocalCrashReportKit : public CrashReportKit {
public:
    static constexpr size_t kMaxRecords = 500;
    struct Entry {
        Level level;
        std::string text;
    };
    void Record(Level level, std::string_view text) override;
    const std::deque<Entry>& Records() const { return m_records; }
    void Clear() { m_records.clear(); }

private:
    std::deque<Entry> m_records;
};

}  // namespace tovanest
