/*
 * Builds query clauses as JSON objects. The public builders differ mainly in value type and hand
 * their arguments to a few private helpers: Single writes flat clauses, Range adds one limit to
 * that, Not wraps a finished clause, In writes a list and Join combines clauses. Missing keys are
 * refused before any JSON is written, and failures during building are rethrown as
 * std::invalid_argument with a common prefix.
 */
#include "cloud/CloudClause.h"

#include <stdexcept>
#include <utility>

#include "platform/text/Culture.h"

namespace tovanest {

using platform::json::Value;

namespace {

// A missing text becomes JSON null here, so builders that must refuse it check for themselves
// before they build.
Value TextValue(const CloudClause::Text& text) { return text ? Value(*text) : Value(nullptr); }

// Called outside Guarded, so that "key is null" reaches the caller without a prefix.
void NeedKey(const CloudClause::Text& key) {
    if (!key) throw std::invalid_argument("key is null");
}

// A failure while a clause is built surfaces as one message, with the cause inside.
template <class Build>
CloudClause Guarded(const char* message, Build build) {
    // The cause's text follows the message after a space: a missing entry in a text list gives
    // "Invalid param given! value is null". Whatever standard exception was thrown, callers see
    // std::invalid_argument.
    try {
        return build();
    } catch (const std::exception& cause) {
        throw std::invalid_argument(std::string(message) + " " + cause.what());
    }
}

}  // namespace

// Writes the members into a new object after checking the key. Callers list "field" with a null
// placeholder, because dereferencing the key in their own argument list would happen before this
// check.
CloudClause CloudClause::Single(const Text& key, std::initializer_list<std::pair<const char*, Value>> members) {
    NeedKey(key);
    return Guarded("Invalid param given!", [&] {
        CloudClause clause;
        for (const auto& [name, value] : members) {
            // The string_view makes this compare characters; two const char pointers would compare
            // addresses. The placeholder's null is dropped in favour of the key.
            clause.mJson[name] = name == std::string_view("field") ? Value(*key) : value;
        }
        return clause;
    });
}

// Sets one end of a range; the caller names the limit and its flag as a matching lower or upper
// pair. LessThanOrEqual("Value3", 10) passes "upperLimit", 10, "upperIncluded" and true. A range
// closed at both ends takes two clauses joined with And.
CloudClause CloudClause::Range(const Text& key, const char* limit, Value value, const char* included, bool include) {
    return Single(key, {{"type", "range"}, {"field", nullptr}, {limit, std::move(value)}, {included, include}});
}

// Takes a finished clause, so key checks have already run in Equals. NotEquals("Value1", 3) gives
// type "not" around the clause with type "eq", field "Value1" and value 3.
CloudClause CloudClause::Not(CloudClause equal) {
    CloudClause clause;
    clause.mJson["type"] = "not";
    clause.mJson["clause"] = std::move(equal.mJson);
    return clause;
}

// ---- equal ----

CloudClause CloudClause::Equals(const Text& key, bool value) {
    return Single(key, {{"type", "eq"}, {"field", nullptr}, {"value", value}});
}
CloudClause CloudClause::Equals(const Text& key, double value) {
    return Single(key, {{"type", "eq"}, {"field", nullptr}, {"value", value}});
}
CloudClause CloudClause::Equals(const Text& key, int value) {
    return Single(key, {{"type", "eq"}, {"field", nullptr}, {"value", value}});
}
CloudClause CloudClause::Equals(const Text& key, std::int64_t value) {
    return Single(key, {{"type", "eq"}, {"field", nullptr}, {"value", value}});
}
CloudClause CloudClause::Equals(const Text& key, const platform::DateTime& value) {
    // The date is sent as text; the invariant culture keeps the player's locale from changing its
    // form.
    return Single(key, {{"type", "eq"}, {"field", nullptr}, {"value", value.toString("o", platform::Culture::invariant())}});
}
CloudClause CloudClause::Equals(const Text& key, const Text& value) {
    return Single(key, {{"type", "eq"}, {"field", nullptr}, {"value", TextValue(value)}});
}

// ---- not equal ----

CloudClause CloudClause::NotEquals(const Text& key, bool value) { return Not(Equals(key, value)); }
CloudClause CloudClause::NotEquals(const Text& key, double value) { return Not(Equals(key, value)); }
CloudClause CloudClause::NotEquals(const Text& key, int value) { return Not(Equals(key, value)); }
CloudClause CloudClause::NotEquals(const Text& key, std::int64_t value) { return Not(Equals(key, value)); }
CloudClause CloudClause::NotEquals(const Text& key, const Text& value) {
    // Equals would accept a missing text and write null, so it is refused here. This check
    // precedes the key's: with both missing, the error is "value is null".
    if (!value) throw std::invalid_argument("value is null");
    return Not(Equals(key, value));
}

// ---- ranges ----

CloudClause CloudClause::GreaterThan(const Text& key, double value) { return Range(key, "lowerLimit", value, "lowerIncluded", false); }
CloudClause CloudClause::GreaterThan(const Text& key, int value) { return Range(key, "lowerLimit", value, "lowerIncluded", false); }
CloudClause CloudClause::GreaterThan(const Text& key, std::int64_t value) {
    return Range(key, "lowerLimit", value, "lowerIncluded", false);
}
CloudClause CloudClause::GreaterThan(const Text& key, const Text& value) {
    return Range(key, "lowerLimit", TextValue(value), "lowerIncluded", false);
}
CloudClause CloudClause::GreaterThanOrEqual(const Text& key, double value) {
    return Range(key, "lowerLimit", value, "lowerIncluded", true);
}
CloudClause CloudClause::GreaterThanOrEqual(const Text& key, int value) {
    return Range(key, "lowerLimit", value, "lowerIncluded", true);
}
CloudClause CloudClause::GreaterThanOrEqual(const Text& key, std::int64_t value) {
    return Range(key, "lowerLimit", value, "lowerIncluded", true);
}
CloudClause CloudClause::GreaterThanOrEqual(const Text& key, const Text& value) {
    return Range(key, "lowerLimit", TextValue(value), "lowerIncluded", true);
}
CloudClause CloudClause::LessThan(const Text& key, double value) { return Range(key, "upperLimit", value, "upperIncluded", false); }
CloudClause CloudClause::LessThan(const Text& key, int value) { return Range(key, "upperLimit", value, "upperIncluded", false); }
CloudClause CloudClause::LessThan(const Text& key, std::int64_t value) {
    return Range(key, "upperLimit", value, "upperIncluded", false);
}
CloudClause CloudClause::LessThan(const Text& key, const Text& value) {
    return Range(key, "upperLimit", TextValue(value), "upperIncluded", false);
}
CloudClause CloudClause::LessThanOrEqual(const Text& key, double value) {
    return Range(key, "upperLimit", value, "upperIncluded", true);
}
CloudClause CloudClause::LessThanOrEqual(const Text& key, int value) {
    return Range(key, "upperLimit", value, "upperIncluded", true);
}
CloudClause CloudClause::LessThanOrEqual(const Text& key, std::int64_t value) {
    return Range(key, "upperLimit", value, "upperIncluded", true);
}
CloudClause CloudClause::LessThanOrEqual(const Text& key, const Text& value) {
    return Range(key, "upperLimit", TextValue(value), "upperIncluded", true);
}

// ---- one of ----

CloudClause CloudClause::In(const Text& key, Value values) {
    // Dereferences the key unchecked; each caller has to run NeedKey first, directly or through
    // InValues.
    CloudClause clause;
    clause.mJson["type"] = "in";
    clause.mJson["field"] = *key;
    clause.mJson["values"] = std::move(values);
    return clause;
}

namespace {

// Checks the key and the list, then converts each element with the given function. Order and
// duplicates are kept: 3, 3, 5 becomes [3, 3, 5].
template <class T, class Write>
Value InValues(const CloudClause::Text& key, const std::optional<std::vector<T>>& values, Write write) {
    NeedKey(key);
    if (!values || values->empty()) throw std::invalid_argument("value is null");
    Value list = Value::array();
    for (const T& value : *values) list.push_back(write(value));
    return list;
}

}  // namespace

CloudClause CloudClause::InWithIntValue(const Text& key, const std::optional<std::vector<int>>& values) {
    // Has to run before In, since it holds the key check In relies on.
    Value list = InValues(key, values, [](int v) { return Value(v); });
    return In(key, std::move(list));
}
CloudClause CloudClause::InWithLongValue(const Text& key, const std::optional<std::vector<std::int64_t>>& values) {
    Value list = InValues(key, values, [](std::int64_t v) { return Value(v); });
    return In(key, std::move(list));
}
CloudClause CloudClause::InWithDoubleValue(const Text& key, const std::optional<std::vector<double>>& values) {
    Value list = InValues(key, values, [](double v) { return Value(v); });
    return In(key, std::move(list));
}
// Does its own loop instead of using InValues, because each element may itself be missing. The key
// and list checks stay outside Guarded and keep their plain messages.
CloudClause CloudClause::InWithStringValue(const Text& key, const std::optional<std::vector<Text>>& values) {
    NeedKey(key);
    if (!values || values->empty()) throw std::invalid_argument("value is null");
    return Guarded("Invalid param given!", [&] {
        Value list = Value::array();
        for (const Text& value : *values) {
            // One missing text rejects the whole clause; it is not skipped or sent as null.
            if (!value) throw std::invalid_argument("value is null");
            list.push_back(*value);
        }
        return In(key, std::move(list));
    });
}

// ---- prefix ----

CloudClause CloudClause::StartsWith(const Text& key, const Text& value) {
    NeedKey(key);
    // Must come before the call below, which dereferences the value while building its argument
    // list.
    if (!value) throw std::invalid_argument("value is null");
    return Single(key, {{"type", "prefix"}, {"field", nullptr}, {"prefix", *value}});
}

// ---- and, or ----

CloudClause CloudClause::Join(const char* type, const std::optional<std::vector<std::optional<CloudClause>>>& clauses) {
    // Shared by And and Or. A missing list and an empty one fail with different messages, both
    // without the Guarded prefix.
    if (!clauses) throw std::invalid_argument("Clause can not be null");
    if (clauses->empty()) throw std::invalid_argument("No clause found");
    // A lone clause needs no wrapper, so And and Or give the same result for it. A lone missing
    // clause fails this test, goes on to the loop and throws "Invalid arugment. clause is null".
    if (clauses->size() == 1 && clauses->front()) return *clauses->front();
    return Guarded("Invalid arugment.", [&] {
        CloudClause clause;
        clause.mJson["type"] = type;
        Value list = Value::array();
        for (const auto& each : *clauses) {
            if (!each) throw std::invalid_argument("clause is null");
            // Copies the child's JSON, so the child stays usable in other clauses.
            list.push_back(each->mJson);
        }
        clause.mJson["clauses"] = std::move(list);
        return clause;
    });
}

CloudClause CloudClause::And(const std::optional<std::vector<std::optional<CloudClause>>>& clauses) {
    return Join("and", clauses);
}
CloudClause CloudClause::Or(const std::optional<std::vector<std::optional<CloudClause>>>& clauses) {
    return Join("or", clauses);
}

}  // namespace tovanest
