/*
 * Appends each record as its own copy, then trims the oldest beyond kMaxRecords.
 */
#include "framework/services/LocalCrashReportKit.h"

namespace tovanest {

void LocalCrashReportKit::Record(Level level, std::string_view text) {
    m_records.push_back(Entry{level, std::string(text)});
    while (m_records.size() > kMaxRecords) m_records.pop_front();
}

}  // namespace tovanest
