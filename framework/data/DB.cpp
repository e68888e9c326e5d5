/*
 * Reads and writes typed values, arrays and vectors in stored preferences, using text for whatever
 * is not an int or a float. Writes pass through TryWrite, which turns a refused write into a
 * logged error and false; the void setters drop that result. The int, long, float and int array
 * setters go through WriteTracked first, which also keeps a running difference in a second entry
 * for keys registered with InitCoreResourcesSyncField. Keys must be registered before they are
 * set, or the change is not counted.
 */
#include "framework/data/DB.h"

#include <algorithm>
#include <cmath>

#include "framework/services/GameDebug.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/PrefsWriteError.h"
#include "platform/text/Culture.h"
#include "platform/text/Format.h"
#include "platform/text/Numbers.h"

namespace tovanest {

// The transparent comparator std::less<> lets CheckSyncKey look up a string_view without building
// a std::string on each set.
std::set<std::string, std::less<>> DB::m_coreResourceKeys;

namespace {

using platform::Prefs;

constexpr std::string_view kTag = "DB";

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// The counter lives in the same store as its value, under the key plus a suffix. The
// Save...Changes methods write it directly to the store and not through the setters, so a counter
// is never tracked itself.
std::string ChangeKey(std::string_view key) {
    std::string counter(key);
    counter += DB::kChangeSuffix;
    return counter;
}

// One stored-preferences write; false, with a logged error, when stored preferences refuse it.
template <class Write>
bool TryWrite(std::string_view operation, std::string_view key, Write&& write) {
    // Only PrefsWriteError is handled here; any other exception passes on to the caller.
    try {
        write();
        return true;
    } catch (const platform::PrefsWriteError& error) {
        GameDebug::LogNotStored(kTag, std::string(operation) + "(" + Quoted(key) + ") was not stored: " + error.what(),
                                error.told());
        return false;
    }
}

// A set of a possibly tracked key. A tracked key's change counter (it needs the old value) and
// its value are one group of writes: both are stored or neither, also when the process dies
// between them, so the counter never counts a value that was not stored.
template <class SaveChanges, class Write>
bool WriteTracked(std::string_view operation, std::string_view key, SaveChanges&& saveChanges, Write&& write) {
    if (!DB::CheckSyncKey(key)) return TryWrite(operation, key, std::forward<Write>(write));
    // This outer TryWrite catches what leaves the transaction, so a tracked set reports failure in
    // the same way as a plain one.
    return TryWrite(operation, key, [&] {
        Prefs::store().transact([&] {
            // The counter goes first because it is worked out from the old value, which write()
            // replaces. saveChanges() has already caught its own write error and only returns
            // false, so a new exception is needed to leave the transaction before the value is
            // written.
            if (!saveChanges()) {
                throw platform::PrefsWriteError("its change counter could not be written",
                                                !Prefs::store().writeFailure().empty());
            }
            write();
        });
    });
}

// The pieces between separators, empty ones kept ("" gives one empty piece).
std::vector<std::string_view> Split(std::string_view text, char separator) {
    // The pieces are views into the caller's text, which must outlive them. With '|' as separator,
    // "a||b" gives "a", "" and "b", and "a|" gives "a" and "".
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// The reverse of Split for elements that do not contain the separator; nothing is escaped.
template <class T, class ToText>
std::string Join(const std::vector<T>& values, char separator, ToText&& toText) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += separator;
        text += toText(values[i]);
    }
    return text;
}

std::string FloatText(float value) {
    // "R" reads back to the same float (the formatter drops the sign of -0, so keep it here);
    // the invariant culture keeps "." on every device.
    if (value == 0.0f && std::signbit(value)) return "-0";
    return platform::toText(value, "R", platform::Culture::invariant());
}

// The stored text of an array split and read element by element; an unreadable element reads as
// T{} (0, false) and the read is logged once.
template <class T, class Parse>
std::vector<T> ParseArray(std::string_view operation, std::string_view key, Parse&& parse) {
    const std::string text = Prefs::getString(key);
    std::vector<T> values;
    // Without this return Split would give one empty piece, and empty text would read as one
    // unreadable element instead of no elements.
    if (text.empty()) return values;
    bool unreadable = false;
    for (std::string_view piece : Split(text, DB::kArraySeparator)) {
        T value{};
        if (!parse(piece, value)) {
            unreadable = true;
            // Resets whatever a failed parse may have left behind. The element keeps its place, so
            // the ones after it do not shift: pieces 7, x, 9 read as 7, 0, 9.
            value = T{};
        }
        values.push_back(value);
    }
    if (unreadable) {
        GameDebug::LogError(kTag, std::string(operation) + "(" + Quoted(key) + "): stored text " + Quoted(text) +
                                      " has unreadable elements; they read as 0 (false)");
    }
    return values;
}

bool ParseInt(std::string_view piece, int& value) {
    int32_t parsed = 0;
    if (!platform::tryParseInt32(piece, parsed)) return false;
    value = parsed;
    return true;
}

bool ParseFloat(std::string_view piece, float& value) {
    return platform::tryParseFloat(piece, value, platform::Culture::invariant());
}

// At least one element, so a default size of 0 or -3 gives 1. Without the lower bound a negative
// int would turn into a huge size_t.
size_t FilledSize(int defaultSize) { return static_cast<size_t>(std::max(defaultSize, 1)); }

// Parses stored long text; `fallback` with a logged error when it does not read as a long.
int64_t ParseLong(std::string_view key, int64_t fallback) {
    const std::string text = Prefs::getString(key);
    int64_t value = 0;
    if (platform::tryParseInt64(text, value)) return value;
    GameDebug::LogError(kTag, "GetLong(" + Quoted(key) + "): stored text " + Quoted(text) + " is not a long");
    return fallback;
}

// Signed overflow is undefined in C++, so the sum is made on unsigned values, which wrap: the
// largest int64_t plus 1 gives the smallest.
int64_t WrappingAdd(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

// Wraps like WrappingAdd, so a difference too large for int64_t still leads to the right counter
// once the later steps bring it back into range.
int64_t WrappingSub(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

}  // namespace

// ---- scalars ----

bool DB::HasKey(std::string_view key) { return Prefs::hasKey(key); }

int32_t DB::GetInt(std::string_view key) { return Prefs::getInt(key, 0); }

int32_t DB::GetInt(std::string_view key, int32_t defaultValue) { return Prefs::getInt(key, defaultValue); }

void DB::SetInt(std::string_view key, int32_t value) {
    WriteTracked("SetInt", key, [&] { return SaveIntChanges(key, value); },
                 [&] { Prefs::store().setInt(key, value); });
}

int64_t DB::GetLong(std::string_view key) {
    // A missing key is logged here, while the overload with a default treats it as normal and
    // stays silent.
    if (!Prefs::hasKey(key)) {
        GameDebug::LogError(kTag, "GetLong(" + Quoted(key) + "): nothing is stored; reads as 0");
        return 0;
    }
    return ParseLong(key, 0);
}

int64_t DB::GetLong(std::string_view key, int64_t defaultValue) {
    if (!Prefs::hasKey(key)) return defaultValue;
    // The default also stands in for stored text that cannot be parsed, but that case is logged.
    return ParseLong(key, defaultValue);
}

// Longs are stored as decimal text, which is why GetLong has to parse and can fail on a key that
// exists.
void DB::SetLong(std::string_view key, int64_t value) {
    WriteTracked("SetLong", key, [&] { return SaveLongChanges(key, value); },
                 [&] { Prefs::store().setString(key, std::to_string(value)); });
}

float DB::GetFloat(std::string_view key) { return Prefs::getFloat(key, 0.0f); }

float DB::GetFloat(std::string_view key, float defaultValue) { return Prefs::getFloat(key, defaultValue); }

void DB::SetFloat(std::string_view key, float value) {
    WriteTracked("SetFloat", key, [&] { return SaveFloatChanges(key, value); },
                 [&] { Prefs::store().setFloat(key, value); });
}

std::string DB::GetString(std::string_view key) { return Prefs::getString(key); }

std::string DB::GetString(std::string_view key, std::string_view defaultValue) {
    return Prefs::getString(key, defaultValue);
}

// Strings have no difference to count, so this skips WriteTracked even for a registered key.
void DB::SetString(std::string_view key, std::string_view value) {
    TryWrite("SetString", key, [&] { Prefs::store().setString(key, value); });
}

// Removes the value alone. A counter kept under ChangeKey(key) stays until ClearCoreResourceChange
// or DeleteAll removes it.
void DB::DeleteKey(std::string_view key) {
    TryWrite("DeleteKey", key, [&] { Prefs::store().deleteKey(key); });
}

void DB::DeleteAll() {
    TryWrite("DeleteAll", "", [] { Prefs::store().deleteAll(); });
}

// Does nothing, because this class holds back no values: the setters have handed theirs to the
// store by the time they return.
void DB::Save() {}

// ---- arrays ----

bool DB::SetIntArray(std::string_view key, const std::vector<int>& intArray) {
    // An empty array is refused and the stored one stays as it was, so false means either no
    // elements or a failed write. The other array setters keep the same rule.
    if (intArray.empty()) return false;
    const std::string text = Join(intArray, kArraySeparator, [](int v) { return std::to_string(v); });
    return WriteTracked("SetIntArray", key, [&] { return SaveIntArrayChanges(key, intArray); },
                        [&] { Prefs::store().setString(key, text); });
}

std::vector<int> DB::GetIntArray(std::string_view key) { return ParseArray<int>("GetIntArray", key, ParseInt); }

// With defaultValue 5 and defaultSize 3, a missing key gives 5, 5, 5, but a stored 1, 2 gives 1,
// 2, 0: a short array is padded with 0, not with defaultValue. A longer stored array is returned
// whole.
std::vector<int> DB::GetIntArray(std::string_view key, int defaultValue, int defaultSize) {
    const size_t size = FilledSize(defaultSize);
    if (!Prefs::hasKey(key)) return std::vector<int>(size, defaultValue);
    std::vector<int> values = GetIntArray(key);
    if (values.size() < size) values.resize(size, 0);
    return values;
}

bool DB::SetFloatArray(std::string_view key, const std::vector<float>& floatArray) {
    if (floatArray.empty()) return false;
    const std::string text = Join(floatArray, kArraySeparator, FloatText);
    return TryWrite("SetFloatArray", key, [&] { Prefs::store().setString(key, text); });
}

std::vector<float> DB::GetFloatArray(std::string_view key) {
    return ParseArray<float>("GetFloatArray", key, ParseFloat);
}

// Here defaultSize matters only for a missing key; unlike the int version, a short stored array is
// not padded.
std::vector<float> DB::GetFloatArray(std::string_view key, float defaultValue, int defaultSize) {
    if (!Prefs::hasKey(key)) return std::vector<float>(FilledSize(defaultSize), defaultValue);
    return GetFloatArray(key);
}

bool DB::SetBoolArray(std::string_view key, const std::vector<bool>& boolArray) {
    if (boolArray.empty()) return false;
    const std::string text = Join(boolArray, kArraySeparator, [](bool v) { return v ? "True" : "False"; });
    return TryWrite("SetBoolArray", key, [&] { Prefs::store().setString(key, text); });
}

std::vector<bool> DB::GetBoolArray(std::string_view key) {
    // std::vector<bool> has no element references to parse into, so go through chars.
    const std::vector<char> values = ParseArray<char>("GetBoolArray", key, [](std::string_view piece, char& value) {
        bool parsed = false;
        if (!platform::tryParseBool(piece, parsed)) return false;
        value = parsed ? 1 : 0;
        return true;
    });
    return std::vector<bool>(values.begin(), values.end());
}

std::vector<bool> DB::GetBoolArray(std::string_view key, bool defaultValue, int defaultSize) {
    if (!Prefs::hasKey(key)) return std::vector<bool>(FilledSize(defaultSize), defaultValue);
    return GetBoolArray(key);
}

// Stored as a three-element float array, so GetFloatArray can read the same key.
bool DB::SetVector3(std::string_view key, const platform::Vector3& vector) {
    return SetFloatArray(key, {vector.x, vector.y, vector.z});
}

platform::Vector3 DB::GetVector3(std::string_view key) {
    const std::vector<float> values = GetFloatArray(key);
    // Too few elements give the zero vector and not a partly filled one; elements after the third
    // are ignored.
    if (values.size() < 3) return platform::Vector3::zero();
    return {values[0], values[1], values[2]};
}

// No element may contain the separator, since Split would cut it: "a|b" joined with '|' reads back
// as two strings. Reading needs the same separator as writing.
bool DB::SetStringArray(std::string_view key, char separator, const std::vector<std::string>& stringArray) {
    if (stringArray.empty()) return false;
    const std::string text = Join(stringArray, separator, [](const std::string& v) -> const std::string& { return v; });
    return TryWrite("SetStringArray", key, [&] { Prefs::store().setString(key, text); });
}

bool DB::SetStringArray(std::string_view key, const std::vector<std::string>& stringArray) {
    return SetStringArray(key, kDefaultStringSeparator, stringArray);
}

std::vector<std::string> DB::GetStringArray(std::string_view key, char separator) {
    // A missing key gives no elements, while stored empty text gives one empty string, because
    // Split keeps empty pieces.
    if (!Prefs::hasKey(key)) return {};
    const std::string text = Prefs::getString(key);
    std::vector<std::string> values;
    for (std::string_view piece : Split(text, separator)) values.emplace_back(piece);
    return values;
}

std::vector<std::string> DB::GetStringArray(std::string_view key) {
    return GetStringArray(key, kDefaultStringSeparator);
}

std::vector<std::string> DB::GetStringArray(std::string_view key, char separator, std::string_view defaultValue,
                                            int defaultSize) {
    if (!Prefs::hasKey(key)) return std::vector<std::string>(FilledSize(defaultSize), std::string(defaultValue));
    return GetStringArray(key, separator);
}

std::vector<std::string> DB::GetStringArray(std::string_view key, std::string_view defaultValue, int defaultSize) {
    return GetStringArray(key, kDefaultStringSeparator, defaultValue, defaultSize);
}

// ---- change tracking ----

void DB::InitCoreResourcesSyncField(const std::vector<std::string>& fields) {
    // Adds to the keys registered so far; repeated names are ignored and earlier ones stay.
    m_coreResourceKeys.insert(fields.begin(), fields.end());
}

bool DB::CheckSyncKey(std::string_view key) {
    return !m_coreResourceKeys.empty() && m_coreResourceKeys.find(key) != m_coreResourceKeys.end();
}

// Deleting the counter makes the next change count from 0 again. The value itself is untouched,
// and an unregistered key is ignored.
void DB::ClearCoreResourceChange(std::string_view key) {
    if (!CheckSyncKey(key)) return;
    const std::string counter = ChangeKey(key);
    TryWrite("ClearCoreResourceChange", counter, [&] { Prefs::store().deleteKey(counter); });
}

bool DB::SaveIntChanges(std::string_view key, int32_t value) {
    const std::string counterKey = ChangeKey(key);
    // Must run while the old value is still stored. From 100, setting 130 and then 120 gives
    // changes of 30 and -10, so the counter goes from 0 to 30 to 20. A first value counts in full,
    // as its old value reads as 0.
    const int32_t change = platform::wrapping::sub(value, GetInt(key, 0));
    const int32_t counter = platform::wrapping::add(GetInt(counterKey, 0), change);
    return TryWrite("SaveIntChanges", counterKey, [&] { Prefs::store().setInt(counterKey, counter); });
}

bool DB::SaveLongChanges(std::string_view key, int64_t value) {
    const std::string counterKey = ChangeKey(key);
    // Both reads pass a default of 0, so a first set does not log the missing value or counter.
    const int64_t counter = WrappingAdd(GetLong(counterKey, 0), WrappingSub(value, GetLong(key, 0)));
    return TryWrite("SaveLongChanges", counterKey, [&] { Prefs::store().setString(counterKey, std::to_string(counter)); });
}

bool DB::SaveFloatChanges(std::string_view key, float value) {
    const std::string counterKey = ChangeKey(key);
    // With a counter of 1.5, an old value of 2 and a new one of 3, the result is 2.5. Float
    // rounding applies, so many small changes may not add up exactly.
    const float counter = GetFloat(counterKey, 0.0f) + value - GetFloat(key, 0.0f);
    return TryWrite("SaveFloatChanges", counterKey, [&] { Prefs::store().setFloat(counterKey, counter); });
}

bool DB::SaveIntArrayChanges(std::string_view key, const std::vector<int>& value) {
    const std::vector<int> old = GetIntArray(key);
    if (old.empty()) return true;  // nothing stored yet: the first value is no change
    const size_t size = std::max(old.size(), value.size());
    const std::string counterKey = ChangeKey(key);
    // Filled up with zeros to at least size, so every index in the loop is valid. It can be longer
    // when an earlier array was longer, and those extra counters are kept and written back.
    std::vector<int> counter = GetIntArray(counterKey, 0, static_cast<int>(size));
    for (size_t i = 0; i < size; ++i) {
        const bool inOld = i < old.size();
        const bool inNew = i < value.size();
        if (inOld && inNew) {
            // Each element has its own counter: going from 5 to 8 adds 3 to it.
            counter[i] = platform::wrapping::add(counter[i], platform::wrapping::sub(value[i], old[i]));
        } else if (inNew) {
            counter[i] = value[i];
        } else {
            // An element that is gone counts as having dropped to 0, so an old value of 4 takes a
            // counter of 1 to -3.
            counter[i] = platform::wrapping::sub(counter[i], old[i]);
        }
    }
    const std::string text = Join(counter, kArraySeparator, [](int v) { return std::to_string(v); });
    return TryWrite("SaveIntArrayChanges", counterKey, [&] { Prefs::store().setString(counterKey, text); });
}

}  // namespace tovanest
