/*
 * Checks the cache that joins a key and a value into one text, "key_value", and hands out the
 * stored text on later requests. The value's type selects the cache, and the tests go through
 * enums, ints, strings, bools and optionals to pin down how each is spelled.
 */
#include "framework/data/StringCache.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "framework/util/CountDownManager.h"

using tovanest::CountDownManager;
using tovanest::StringCache;

namespace {

TEST(StringCacheTest, EnumValuesUseTheirMemberNames) {
    using Type = CountDownManager::CountDownType;
    EXPECT_EQ(StringCache<Type>::Get("GetHeartTime", Type::Local), "GetHeartTime_Local");
    EXPECT_EQ(StringCache<Type>::Get("GetHeartTime", Type::LocalUTC), "GetHeartTime_LocalUTC");
    EXPECT_EQ(StringCache<Type>::Get("Ads", Type::Server), "Ads_Server");
}

TEST(StringCacheTest, APairIsBuiltOnce) {
    const std::string& first = StringCache<int>::Get("Level", 12);
    // Counted after the first request, so the later checks compare with this number and don't
    // depend on what the cache held before.
    const size_t built = StringCache<int>::CachedCount("Level");
    const std::string& second = StringCache<int>::Get("Level", 12);
    EXPECT_EQ(first, "Level_12");
    EXPECT_EQ(&first, &second);  // the cached text itself, not a new one
    EXPECT_EQ(StringCache<int>::CachedCount("Level"), built);
    // A negative value keeps its sign, and as a new pair under the same key it raises the count by
    // exactly one.
    EXPECT_EQ(StringCache<int>::Get("Level", -3), "Level_-3");
    EXPECT_EQ(StringCache<int>::CachedCount("Level"), built + 1);
}

TEST(StringCacheTest, OtherValueKinds) {
    EXPECT_EQ(StringCache<std::string>::Get("Room", "Kitchen"), "Room_Kitchen");
    EXPECT_EQ(StringCache<bool>::Get("Flag", true), "Flag_True");
    // An optional without a value still yields the underscore, with nothing after it.
    EXPECT_EQ(StringCache<std::optional<std::string>>::Get("Name", std::nullopt), "Name_");
    EXPECT_EQ(StringCache<std::optional<int>>::Get("Name", 4), "Name_4");
}

}  // namespace
