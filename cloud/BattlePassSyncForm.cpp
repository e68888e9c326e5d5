/*
 * Turns battle pass records into a common form, merges two of them and writes them back as JSON.
 * Both readers go through one checked Read and differ only in the key names they pass, so a rule
 * changed there holds for both texts. A record is rejected as a whole at the first bad field, with
 * the reason given to the caller. Merge changes the form in place, after which either writer can
 * be used.
 */
#include "cloud/BattlePassSyncForm.h"

#include <algorithm>

#include "platform/json/Document.h"

namespace tovanest {

namespace {

using platform::json::Value;

// False means a value of the wrong type. A missing key counts as success and leaves the value in
// `out` as it was.
bool ReadInt(const Value& object, const char* key, int& out) {
    const auto it = object.find(key);
    if (it == object.end()) return true;  // absent: the record's default
    if (!it->is_number_integer()) return false;
    out = it->get<int>();
    return true;
}

// The fields shared by both forms, checked for what a pass can hold.
std::optional<BattlePassSyncForm> Read(std::string_view text, const char* idKey, const char* paidKey, const char* expKey,
                                       const char* levelKey, const char* flagsKey, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<BattlePassSyncForm> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (text.empty()) return fail("empty");
    std::string parseError;
    const std::optional<Value> parsed = platform::json::parse(text, &parseError);
    if (!parsed) return fail("not JSON: " + parseError);
    if (!parsed->is_object()) return fail("not an object");
    BattlePassSyncForm form;
    if (!ReadInt(*parsed, idKey, form.id)) return fail(std::string(idKey) + " is not a whole number");
    if (const auto paid = parsed->find(paidKey); paid != parsed->end()) {
        // The stored text writes this as a boolean and the cloud text as 1 or 0, so both are
        // accepted in either form.
        if (paid->is_boolean()) form.paid = paid->get<bool>();
        else if (paid->is_number_integer()) form.paid = paid->get<int>() > 0;
        else return fail(std::string(paidKey) + " is not a flag");
    }
    if (!ReadInt(*parsed, expKey, form.exp) || form.exp < 0) return fail(std::string(expKey) + " is no experience");
    // A missing level stays at 1 and passes; 0 or 31 is refused.
    if (!ReadInt(*parsed, levelKey, form.level) || form.level < 1 || form.level > BattlePassSyncForm::kLevelCount) {
        return fail(std::string(levelKey) + " is no pass level");
    }
    if (const auto flags = parsed->find(flagsKey); flags != parsed->end()) {
        if (!flags->is_array()) return fail(std::string(flagsKey) + " is not a list");
        // The thirty default zeros go first, so the form takes the length of the list it read.
        // Without a list the zeros stay.
        form.flags.clear();
        for (const Value& flag : *flags) {
            if (!flag.is_number_integer() || flag.get<int>() < 0 || flag.get<int>() > 3) {
                return fail(std::string(flagsKey) + " holds a value that is no reward flow");
            }
            form.flags.push_back(flag.get<int>());
        }
    }
    return form;
}

}  // namespace

std::optional<BattlePassSyncForm> BattlePassSyncForm::FromLocal(std::string_view text, std::string* error) {
    return Read(text, "id", "paid", "exp", "level", "getRewards", error);
}

std::optional<BattlePassSyncForm> BattlePassSyncForm::FromCloud(std::string_view text, std::string* error) {
    return Read(text, "i", "p", "e", "l", "r", error);
}

int BattlePassSyncForm::MergeFlag(int local, int server) {
    if (local == server) return local;
    // The values here differ and neither is 0, so together they cover both rewards: 1 with 2 gives
    // 3, and so does 1 with 3. With a 0 on one side the other value wins below.
    if (local != 0 && server != 0) return 3;
    return local > server ? local : server;
}

// The id is neither compared nor changed, so the caller must make sure that both copies belong to
// the same pass.
int BattlePassSyncForm::Merge(const BattlePassSyncForm& server) {
    // Experience is only compared within one level. Level 5 with 10 experience beats level 4 with
    // 90, and the result is 5 with 10, not 5 with 90.
    if (server.level > level) {
        level = server.level;
        exp = server.exp;
    } else if (server.level == level && server.exp > exp) {
        exp = server.exp;
    }
    paid = paid || server.paid;
    // With 30 flags here and 32 from the server, 30 are merged and 2 is returned. When this record
    // has more, its extra flags stay and the result is 0.
    const size_t shared = std::min(flags.size(), server.flags.size());
    for (size_t i = 0; i < shared; ++i) flags[i] = MergeFlag(flags[i], server.flags[i]);
    return static_cast<int>(server.flags.size() - shared);
}

std::string BattlePassSyncForm::ToCloudText() const {
    Value form = Value::object();
    form["i"] = id;
    form["p"] = paid ? 1 : 0;
    form["e"] = exp;
    form["r"] = flags;
    form["l"] = level;
    return platform::json::dumpCompact(form);
}

std::string BattlePassSyncForm::ToLocalText(std::string_view stored) const {
    Value record = Value::object();
    if (!stored.empty()) {
        // Stored text that does not parse to an object is dropped, and the record is then built
        // from the five fields alone.
        if (std::optional<Value> parsed = platform::json::parse(stored); parsed && parsed->is_object()) record = std::move(*parsed);
    }
    record["id"] = id;
    record["paid"] = paid;
    record["exp"] = exp;
    record["level"] = level;
    record["getRewards"] = flags;
    return platform::json::dumpCompact(record);
}

}  // namespace tovanest
