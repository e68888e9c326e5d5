#pragma once

// Captures what the game reports while it lives: the platform log and the records handed to a
// local crash-report kit (installed for its lifetime).

#include <memory>
#include <string>
#include <string_view>

#include "framework/services/CrashReport.h"
#include "framework/services/LocalCrashReportKit.h"
#include "platform/device/Log.h"

namespace tovanest::testing {

class CapturedReports {
public:
    CapturedReports() {
        platform::Log::setCapture(true);
        platform::Log::clear();
        auto kit = std::make_unique<LocalCrashReportKit>();
        m_kit = kit.get();
        CrashReport::Install(std::move(kit));
    }
    ~CapturedReports() {
        CrashReport::Install(nullptr);
        platform::Log::clear();
    }
    CapturedReports(const CapturedReports&) = delete;
    CapturedReports& operator=(const CapturedReports&) = delete;

    LocalCrashReportKit& Kit() const { return *m_kit; }
    void Clear() const {
        platform::Log::clear();
        m_kit->Clear();
    }
    // Every text logged or handed to the kit, one a line.
    std::string All() const {
        std::string all;
        for (const auto& e : platform::Log::entries()) all += e.text + "\n";
        for (const auto& e : m_kit->Records()) all += e.text + "\n";
        return all;
    }
    bool ErrorReported(std::string_view part) const {
        if (platform::Log::contains(platform::LogLevel::Error, part)) return true;
        for (const auto& e : m_kit->Records()) {
            if (e.level == CrashReportKit::Level::Error && e.text.find(part) != std::string::npos) return true;
        }
        return false;
    }
    bool AnyError() const {
        if (platform::Log::count(platform::LogLevel::Error, "") > 0) return true;
        for (const auto& e : m_kit->Records()) {
            if (e.level == CrashReportKit::Level::Error) return true;
        }
        return false;
    }

private:
    LocalCrashReportKit* m_kit = nullptr;
};

}  // namespace tovanest::testing
