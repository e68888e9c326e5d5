#include "platform/prefs/Prefs.h"

#include "platform/prefs/PrefsStore.h"

namespace platform {

namespace {

PrefsStore* g_installed = nullptr;

PrefsStore& standIn() {
    static PrefsStore memoryOnly;
    return memoryOnly;
}

}  // namespace

void Prefs::install(PrefsStore* store) { g_installed = store; }
PrefsStore* Prefs::installed() { return g_installed; }
PrefsStore& Prefs::store() { return g_installed ? *g_installed : standIn(); }

bool Prefs::hasKey(std::string_view key) { return store().hasKey(key); }
int32_t Prefs::getInt(std::string_view key, int32_t defaultValue) { return store().getInt(key, defaultValue); }
float Prefs::getFloat(std::string_view key, float defaultValue) { return store().getFloat(key, defaultValue); }
std::string Prefs::getString(std::string_view key, std::string_view defaultValue) {
    return store().getString(key, defaultValue);
}
void Prefs::setInt(std::string_view key, int32_t value) { store().setInt(key, value); }
void Prefs::setFloat(std::string_view key, float value) { store().setFloat(key, value); }
void Prefs::setString(std::string_view key, std::string_view value) { store().setString(key, value); }
void Prefs::deleteKey(std::string_view key) { store().deleteKey(key); }
void Prefs::deleteAll() { store().deleteAll(); }
void Prefs::save() { store().save(); }
void Prefs::transact(PrefsGroupBody body) { store().transact(body); }
void Prefs::failNextWrites(int count) { store().failNextWrites(count); }
bool Prefs::takeRestoreNotice() { return store().takeRestoreNotice(); }

}  // namespace platform
