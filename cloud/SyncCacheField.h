#pragma once

#include <functional>
#include <string>
#include <variant>

namespace tovanest {

// A tagged field of the synchronised record as the sync reaches it: its value read and written
// in place (the record's own accessors, handed over when the record registers). The value's
// alternative is the field's type. Not there yet: long, float and int-array fields; the player
// record has none.
class SyncCacheField {
public:
    using Value = std::variant<int, std::string>;

    std::function<Value()> Get;
    std::function<void(const Value&)> Set;
    // A second stored key the record loads the field from, when that differs from the cloud key;
    // a merged value is stored there too. Empty: none.
    std::string AlsoStoredUnder;

    bool IsText() const { return Get && std::holds_alternative<std::string>(Get()); }
};

}  // namespace tovanest
