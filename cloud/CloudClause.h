#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Value.h"
#include "platform/text/DateTime.h"

namespace tovanest {

// One clause of a bucket query: a JSON object of the backend's query language, made by the
// static builders and a value once built (it may go into several queries or parent clauses).
// Invalid arguments are programming errors: the builders throw std::invalid_argument with fixed
// messages ("key is null", "value is null", "Invalid param given!", "Clause can not be null",
// "No clause found", "Invalid arugment.") and nothing is sent.
//
// A text value is none (std::nullopt) where the caller has no text: Equals writes it as null,
// the other builders refuse it.
class CloudClause {
public:
    using Text = std::optional<std::string>;

    // {"type": "eq", "field": F, "value": v}
    static CloudClause Equals(const Text& key, bool value);
    static CloudClause Equals(const Text& key, double value);
    static CloudClause Equals(const Text& key, int value);
    static CloudClause Equals(const Text& key, std::int64_t value);
    static CloudClause Equals(const Text& key, const platform::DateTime& value);
    static CloudClause Equals(const Text& key, const Text& value);
    static CloudClause Equals(const Text& key, const char* value) { return Equals(key, Text(value)); }

    // {"type": "not", "clause": <the Equals clause>}
    static CloudClause NotEquals(const Text& key, bool value);
    static CloudClause NotEquals(const Text& key, double value);
    static CloudClause NotEquals(const Text& key, int value);
    static CloudClause NotEquals(const Text& key, std::int64_t value);
    static CloudClause NotEquals(const Text& key, const Text& value);
    static CloudClause NotEquals(const Text& key, const char* value) { return NotEquals(key, Text(value)); }

    // {"type": "range", "field": F, "lowerLimit": v, "lowerIncluded": false / true}
    static CloudClause GreaterThan(const Text& key, double value);
    static CloudClause GreaterThan(const Text& key, int value);
    static CloudClause GreaterThan(const Text& key, std::int64_t value);
    static CloudClause GreaterThan(const Text& key, const Text& value);
    static CloudClause GreaterThanOrEqual(const Text& key, double value);
    static CloudClause GreaterThanOrEqual(const Text& key, int value);
    static CloudClause GreaterThanOrEqual(const Text& key, std::int64_t value);
    static CloudClause GreaterThanOrEqual(const Text& key, const Text& value);
    // {"type": "range", "field": F, "upperLimit": v, "upperIncluded": false / true}
    static CloudClause LessThan(const Text& key, double value);
    static CloudClause LessThan(const Text& key, int value);
    static CloudClause LessThan(const Text& key, std::int64_t value);
    static CloudClause LessThan(const Text& key, const Text& value);
    static CloudClause LessThanOrEqual(const Text& key, double value);
    static CloudClause LessThanOrEqual(const Text& key, int value);
    static CloudClause LessThanOrEqual(const Text& key, std::int64_t value);
    static CloudClause LessThanOrEqual(const Text& key, const Text& value);

    // {"type": "in", "field": F, "values": [...]}, in array order; none or empty throws.
    static CloudClause InWithIntValue(const Text& key, const std::optional<std::vector<int>>& values);
    static CloudClause InWithLongValue(const Text& key, const std::optional<std::vector<std::int64_t>>& values);
    static CloudClause InWithDoubleValue(const Text& key, const std::optional<std::vector<double>>& values);
    static CloudClause InWithStringValue(const Text& key, const std::optional<std::vector<Text>>& values);

    // {"type": "prefix", "field": F, "prefix": s}
    static CloudClause StartsWith(const Text& key, const Text& value);

    // {"type": "and" / "or", "clauses": [...]}; one clause alone is returned unchanged. A clause
    // that is none is std::nullopt.
    static CloudClause And(const std::optional<std::vector<std::optional<CloudClause>>>& clauses);
    static CloudClause Or(const std::optional<std::vector<std::optional<CloudClause>>>& clauses);

    const platform::json::Value& ToJson() const { return mJson; }

private:
    CloudClause() = default;

    static CloudClause Single(const Text& key, std::initializer_list<std::pair<const char*, platform::json::Value>> members);
    static CloudClause Range(const Text& key, const char* limit, platform::json::Value value, const char* included,
                             bool include);
    static CloudClause Not(CloudClause equal);
    static CloudClause In(const Text& key, platform::json::Value values);
    static CloudClause Join(const char* type, const std::optional<std::vector<std::optional<CloudClause>>>& clauses);

    platform::json::Value mJson = platform::json::Value::object();
};

}  // namespace tovanest
