#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/text/Format.h"

namespace tovanest {

// Interned key texts of the form prefix + "_" + value ("GetHeartTime_Local"). Each pair is built
// once and handed out from the cache afterwards; entries are never removed. Main thread only.
//
// The text of a value: for an enumeration its member name, found through an unqualified
// `ToString(value)` beside the enumeration; for a text the text itself; for other types their
// usual text form (numbers in the invariant form, bools as "True"/"False"). A missing value
// (an empty std::optional) gives the prefix and "_" alone.
template<class T>
class StringCache {
public:
    StringCache() = delete;

    // The cached text of the pair; the reference stays valid for the whole run.
    static const std::string& Get(std::string_view par1, const T& par2) {
        auto& byValue = m_caches()[std::string(par1)];
        auto it = byValue.find(par2);
        if (it == byValue.end()) {
            it = byValue.emplace(par2, std::string(par1) + "_" + TextOf(par2)).first;
        }
        return it->second;
    }

    // How many pairs have been built for the prefix.
    static size_t CachedCount(std::string_view par1) {
        auto it = m_caches().find(std::string(par1));
        return it == m_caches().end() ? 0 : it->second.size();
    }

private:
    template<class U>
    static std::string TextOf(const std::optional<U>& value) {
        return value ? StringCache<U>::TextOf(*value) : std::string();
    }
    template<class U>
    static std::string TextOf(const U& value) {
        if constexpr (std::is_enum_v<U>) {
            return std::string(ToString(value));
        } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
            return std::string(std::string_view(value));
        } else {
            return platform::format(platform::Culture::invariant(), "{0}", value);
        }
    }

    template<class>
    friend class StringCache;

    // Prefix → value → key text.
    static std::map<std::string, std::map<T, std::string>, std::less<>>& m_caches() {
        static std::map<std::string, std::map<T, std::string>, std::less<>> caches;
        return caches;
    }
};

}  // namespace tovanest
