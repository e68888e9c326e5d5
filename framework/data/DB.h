#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Vector3.h"

namespace tovanest {

// The game's local, persistent data, kept in the platform's stored preferences. Every set is
// handed to stored preferences at once; there is no save step.
//
// Encodings: ints and floats as themselves; longs as decimal text; arrays as text joined by "|"
// (ints in decimal, floats as culture-independent text with "." whatever the device language,
// bools as "True"/"False"); a vector as the float array x|y|z; string arrays joined by a chosen
// separator (newline by default). Elements are never escaped.
//
// Registered core resource keys (the player's currencies) keep a change counter under
// key + "_Change", in the key's own encoding, holding the sum of every change made through DB
// since the counter was last cleared. The cloud sync reads and clears it. A set of such a key
// stores its counter and its value in one commit, so even a crash never leaves them disagreeing.
//
// Failures: the getters never fail; an absent key gives 0, empty text, an empty array or the
// given default, and stored text that does not read as its kind gives the same neutral value
// (an element of an array: 0 / false) with a logged error. A write that stored preferences refuse
// is logged and leaves the old value; the array setters then answer false. A refused write never
// leaves a change counter counting a value that was not stored.
//
// Main thread only.
class DB {
public:
    DB() = delete;

    // ---- scalars ----
    static bool HasKey(std::string_view key);
    static int32_t GetInt(std::string_view key);
    static int32_t GetInt(std::string_view key, int32_t defaultValue);
    static void SetInt(std::string_view key, int32_t value);
    // 0 with a logged error when absent (the key is meant to be written before it is read).
    static int64_t GetLong(std::string_view key);
    static int64_t GetLong(std::string_view key, int64_t defaultValue);
    static void SetLong(std::string_view key, int64_t value);
    static float GetFloat(std::string_view key);
    static float GetFloat(std::string_view key, float defaultValue);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    // Records no change, also for a core resource key.
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Nothing to do: every write is already stored.
    static void Save();

    // ---- arrays ----
    // A default-filled read always has max(defaultSize, 1) elements.
    // An empty array is never stored (false, the old value stays).
    static bool SetIntArray(std::string_view key, const std::vector<int>& intArray);
    // Absent or empty text: empty.
    static std::vector<int> GetIntArray(std::string_view key);
    // Absent: max(defaultSize, 1) times defaultValue. Present: the stored elements, padded with
    // zeros (not defaultValue) up to that length.
    static std::vector<int> GetIntArray(std::string_view key, int defaultValue, int defaultSize);
    static bool SetFloatArray(std::string_view key, const std::vector<float>& floatArray);
    static std::vector<float> GetFloatArray(std::string_view key);
    // Absent: max(defaultSize, 1) times defaultValue. Present: the stored array, whatever its length.
    static std::vector<float> GetFloatArray(std::string_view key, float defaultValue, int defaultSize);
    static bool SetBoolArray(std::string_view key, const std::vector<bool>& boolArray);
    static std::vector<bool> GetBoolArray(std::string_view key);
    static std::vector<bool> GetBoolArray(std::string_view key, bool defaultValue, int defaultSize);
    static bool SetVector3(std::string_view key, const platform::Vector3& vector);
    // The zero vector unless at least three floats are stored.
    static platform::Vector3 GetVector3(std::string_view key);

    static constexpr char kDefaultStringSeparator = '\n';
    static bool SetStringArray(std::string_view key, char separator, const std::vector<std::string>& stringArray);
    static bool SetStringArray(std::string_view key, const std::vector<std::string>& stringArray);
    // Absent: empty. Present: the text split on the separator, empty pieces kept.
    static std::vector<std::string> GetStringArray(std::string_view key, char separator);
    static std::vector<std::string> GetStringArray(std::string_view key);
    static std::vector<std::string> GetStringArray(std::string_view key, char separator,
                                                   std::string_view defaultValue, int defaultSize);
    static std::vector<std::string> GetStringArray(std::string_view key, std::string_view defaultValue,
                                                   int defaultSize);

    // ---- change tracking of core resource keys ----
    static void InitCoreResourcesSyncField(const std::vector<std::string>& fields);
    static bool CheckSyncKey(std::string_view key);
    // Deletes the counter of a core resource key; does nothing for any other key.
    static void ClearCoreResourceChange(std::string_view key);
    // The counter updates the setters run before storing a new value of a core resource key
    // (they read the old value). False when stored preferences refused the counter write.
    static bool SaveIntChanges(std::string_view key, int32_t value);
    static bool SaveLongChanges(std::string_view key, int64_t value);
    static bool SaveFloatChanges(std::string_view key, float value);
    static bool SaveIntArrayChanges(std::string_view key, const std::vector<int>& value);

    static constexpr char kArraySeparator = '|';
    static constexpr std::string_view kChangeSuffix = "_Change";

private:
    static std::set<std::string, std::less<>> m_coreResourceKeys;
};

}  // namespace tovanest
