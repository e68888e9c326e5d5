/*
 * Records analytics calls in static memory and copies each record to the analytics stream while
 * that is open. A reporting call first asks Accepting(), which counts it as unrecorded when the
 * service is not running, and then hands one Record to Keep(). A stop outlasts any later Start():
 * only Reset() clears both flags.
 */
#include "ads_analytics/VedidEdadedovService.h"

#include "ads_analytics/AnalyticsStream.h"

namespace tovanest {

namespace {
constexpr const char* kService = "VedidEdadedov";
}

VedidEdadedovService::Settings VedidEdadedovService::s_settings;

void VedidEdadedovService::Start(Settings settings) {
    // The first settings stay in force until Reset().
    if (s_started) return;
    s_started = true;
    s_settings = std::move(settings);
}

bool VedidEdadedovService::Accepting() {
    if (Started()) return true;
    ++s_unrecorded;
    return false;
}

void VedidEdadedovService::Keep(Record record) {
    if (AnalyticsStream::IsOpen()) {
        // The stream gets one flat list, event properties first, so a key present in both lists
        // appears twice; the stored record keeps them apart.
        Properties all = record.properties;
        all.insert(all.end(), record.superProperties.begin(), record.superProperties.end());
        AnalyticsStream::Record(kService, record.kind, record.name, all);
    }
    s_records.push_back(std::move(record));
}

void VedidEdadedovService::EnableAutoTrack(int kinds) {
    if (Accepting()) s_autoTrack = kinds;
}

void VedidEdadedovService::Track(const std::string& name, const Properties& properties) {
    if (!Accepting()) return;
    // The provider runs for each accepted event, so its values are those of that moment.
    Keep(Record{"track", name, properties, s_provider ? s_provider() : Properties{}});
}

void VedidEdadedovService::UserSet(const Properties& properties) {
    if (!Accepting()) return;
    for (const auto& [key, value] : properties) s_profile[key] = value;
    Keep(Record{"user_set", "", properties, {}});
}

void VedidEdadedovService::UserSetOnce(const Properties& properties) {
    if (!Accepting()) return;
    // emplace leaves an existing key alone.
    for (const auto& [key, value] : properties) s_profile.emplace(key, value);
    Keep(Record{"user_set_once", "", properties, {}});
}

void VedidEdadedovService::Login(const std::string& accountId) {
    if (!Accepting()) return;
    Keep(Record{"login", accountId, {}, {}});
}

void VedidEdadedovService::Reset() {
    s_started = false;
    s_stopped = false;
    s_log = false;
    s_autoTrack = 0;
    s_flushes = 0;
    s_unrecorded = 0;
    s_settings = Settings();
    s_provider = nullptr;
    s_records.clear();
    s_profile.clear();
}

}  // namespace tovanest
