/*
 * Decides whether one JSON record satisfies a query clause, and orders two field values for
 * sorting. Matches calls itself for the parts of "and", "or" and "not", and handles the other
 * types by looking up the named field and comparing it. Malformed clauses are reported through the
 * error text, which nested calls share, so a caller passes in an empty string and reads it before
 * trusting a false result. Matching and sorting use the same comparison for two values of one
 * kind.
 */
#include "tools/cloud_backend/ClauseMatcher.h"

#include <cstdint>
#include <limits>

#include "platform/json/Value.h"

namespace cloud_backend {

using platform::json::Value;

namespace {

const Value* FieldOf(const Value& record, const std::string& field) {
    auto it = record.find(field);
    return it == record.end() ? nullptr : &*it;
}

// Picks out integers above the signed 64-bit maximum. Read as a signed number they would turn
// negative: 18446744073709551615 would become -1 and sort below 0.
bool BigUnsigned(const Value& v) {
    return v.is_number_unsigned() &&
           v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
}

// Compares two numbers by value: integers exactly, anything with a floating-point side as double.
int CompareNumbers(const Value& a, const Value& b) {
    if (a.is_number_integer() && b.is_number_integer() && !BigUnsigned(a) && !BigUnsigned(b)) {
        const auto x = a.get<std::int64_t>();
        const auto y = b.get<std::int64_t>();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const double x = a.get<double>();
    const double y = b.get<double>();
    return x < y ? -1 : (x > y ? 1 : 0);
}

// The comparison of a field value with a clause value when both are of one comparable kind.
bool Comparable(const Value& a, const Value& b) {
    return (a.is_number() && b.is_number()) || (a.is_string() && b.is_string()) ||
           (a.is_boolean() && b.is_boolean());
}

// Needs two values of one kind, as Comparable or equal ranks in Compare establish; the kind is
// read from a alone.
int CompareSame(const Value& a, const Value& b) {
    if (a.is_number()) return CompareNumbers(a, b);
    if (a.is_string()) {
        const int c = a.get_ref<const std::string&>().compare(b.get_ref<const std::string&>());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return static_cast<int>(a.get<bool>()) - static_cast<int>(b.get<bool>());
}

bool EqualValues(const Value& field, const Value& value) {
    // Null needs its own branch because Comparable knows no null and would reject a null field.
    if (value.is_null()) return field.is_null();
    return Comparable(field, value) && CompareSame(field, value) == 0;
}

bool Scalar(const Value& v) { return v.is_number() || v.is_string() || v.is_boolean() || v.is_null(); }

bool FieldName(const Value& clause, std::string& name, std::string& error) {
    auto it = clause.find("field");
    if (it == clause.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
        error = "a clause without its field";
        return false;
    }
    name = it->get<std::string>();
    return true;
}

bool MatchRange(const Value& clause, const Value* field, std::string& error) {
    auto lower = clause.find("lowerLimit");
    auto upper = clause.find("upperLimit");
    if (lower == clause.end() && upper == clause.end()) {
        error = "a range clause without a limit";
        return false;
    }
    for (auto limit : {lower, upper}) {
        if (limit != clause.end() && !(limit->is_number() || limit->is_string())) {
            error = "a range limit that is neither a number nor a text";
            return false;
        }
    }
    for (const char* flag : {"lowerIncluded", "upperIncluded"}) {
        if (auto it = clause.find(flag); it != clause.end() && !it->is_boolean()) {
            error = std::string("\"") + flag + "\" is not a boolean";
            return false;
        }
    }
    // The field is looked at only after the limits and flags are checked, so a malformed range is
    // reported even for a record that lacks the field.
    if (field == nullptr) return false;
    bool match = true;
    if (lower != clause.end()) {
        const bool included = clause.value("lowerIncluded", true);
        if (!Comparable(*field, *lower) || field->is_boolean()) return false;
        const int c = CompareSame(*field, *lower);
        // With field 5 and lowerLimit 5, c is 0: the record matches by default and fails when
        // "lowerIncluded" is false.
        match = match && (c > 0 || (included && c == 0));
    }
    if (upper != clause.end()) {
        const bool included = clause.value("upperIncluded", true);
        if (!Comparable(*field, *upper) || field->is_boolean()) return false;
        const int c = CompareSame(*field, *upper);
        match = match && (c < 0 || (included && c == 0));
    }
    return match;
}

}  // namespace

bool ClauseMatcher::Matches(const Value& clause, const Value& record, std::string& error) {
    if (!clause.is_object()) {
        error = "a clause that is not an object";
        return false;
    }
    auto typeIt = clause.find("type");
    if (typeIt == clause.end() || !typeIt->is_string()) {
        error = "a clause without its type";
        return false;
    }
    const std::string& type = typeIt->get_ref<const std::string&>();
    if (type == "all") return true;
    if (type == "and" || type == "or") {
        auto list = clause.find("clauses");
        if (list == clause.end() || !list->is_array() || list->empty()) {
            error = "an \"" + type + "\" clause without clauses";
            return false;
        }
        // Every part is checked, so a malformed part is found whatever the record holds.
        bool all = true;
        bool any = false;
        for (const Value& part : *list) {
            const bool m = Matches(part, record, error);
            // A non-empty error ends the evaluation at once. It also means that a text left over
            // from an earlier call would fail each "and", "or" and "not".
            if (!error.empty()) return false;
            all = all && m;
            any = any || m;
        }
        return type == "and" ? all : any;
    }
    if (type == "not") {
        auto inner = clause.find("clause");
        if (inner == clause.end()) {
            error = "a \"not\" clause without its clause";
            return false;
        }
        const bool m = Matches(*inner, record, error);
        // Negating without the error check would turn a malformed inner clause into a match. A
        // clause on a missing field is plain false with no error, so "not" makes it true.
        return error.empty() && !m;
    }
    std::string name;
    if (!FieldName(clause, name, error)) return false;
    const Value* field = FieldOf(record, name);
    if (type == "eq") {
        auto value = clause.find("value");
        if (value == clause.end() || !Scalar(*value)) {
            error = "an \"eq\" clause without a plain value";
            return false;
        }
        return field != nullptr && EqualValues(*field, *value);
    }
    if (type == "range") return MatchRange(clause, field, error);
    if (type == "in") {
        auto values = clause.find("values");
        if (values == clause.end() || !values->is_array() || values->empty()) {
            error = "an \"in\" clause without values";
            return false;
        }
        bool match = false;
        // The loop runs on after a match so that a later malformed value is still found.
        for (const Value& v : *values) {
            if (!Scalar(v) || v.is_null()) {
                error = "an \"in\" clause with a value that is not plain";
                return false;
            }
            match = match || (field != nullptr && EqualValues(*field, v));
        }
        return match;
    }
    if (type == "prefix") {
        auto prefix = clause.find("prefix");
        if (prefix == clause.end() || !prefix->is_string()) {
            error = "a \"prefix\" clause without its text";
            return false;
        }
        if (field == nullptr || !field->is_string()) return false;
        // An empty prefix matches every field that holds a text.
        return field->get_ref<const std::string&>().starts_with(prefix->get_ref<const std::string&>());
    }
    error = "an unknown clause type \"" + type + "\"";
    return false;
}

int ClauseMatcher::Compare(const Value* a, const Value* b) {
    auto rank = [](const Value* v) {
        if (v == nullptr || v->is_null()) return 0;
        if (v->is_boolean()) return 1;
        if (v->is_number()) return 2;
        if (v->is_string()) return 3;
        // Arrays and objects share the last rank and tie with each other, so a stable sort leaves
        // them in their stored order.
        return 4;
    };
    const int ra = rank(a);
    const int rb = rank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 0 || ra == 4) return 0;
    return CompareSame(*a, *b);
}

}  // namespace cloud_backend
