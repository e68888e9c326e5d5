#include "platform/prefs/Prefs.h"

#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/PrefsWriteError.h"

namespace platform {

namespace {

PrefsStore* g_installed = nullptr;

PrefsStore& standIn() {
    static PrefsStore memoryOnly;
    return memoryOnly;
}

// A write or a whole group, outside any group, that the store's file refused and the store has
// told already (a full disk): the old values stay and the caller goes on. Any other refusal is
// thrown.
template <class Write>
void writeOrGoOn(Write&& write) {
    try {
        write();
    } catch (const PrefsWriteError& error) {
        if (!error.told() || Prefs::store().inGroup()) throw;
    }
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
void Prefs::setInt(std::string_view key, int32_t value) {
    writeOrGoOn([&] { store().setInt(key, value); });
}
void Prefs::setFloat(std::string_view key, float value) {
    writeOrGoOn([&] { store().setFloat(key, value); });
}
void Prefs::setString(std::string_view key, std::string_view value) {
    writeOrGoOn([&] { store().setString(key, value); });
}
void Prefs::deleteKey(std::string_view key) {
    writeOrGoOn([&] { store().deleteKey(key); });
}
void Prefs::deleteAll() {
    writeOrGoOn([&] { store().deleteAll(); });
}
void Prefs::save() { store().save(); }
void Prefs::transact(PrefsGroupBody body) {
    writeOrGoOn([&] { store().transact(body); });
}
void Prefs::failNextWrites(int count) { store().failNextWrites(count); }
bool Prefs::takeRestoreNotice() { return store().takeRestoreNotice(); }

}  // namespace platform
