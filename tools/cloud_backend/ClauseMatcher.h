#pragma once

#include <string>

#include "platform/json/ValueFwd.h"

namespace cloud_backend {

// Evaluates the clauses of a bucket query on one record, as the backend selects rows:
// "all", "eq", "not", "range" (lowerLimit / upperLimit with their "...Included"), "in",
// "prefix", "and", "or". Values compare by type: numbers with numbers (an integer and a
// floating-point number by value), texts with texts (byte order), booleans with booleans (eq and
// in only); a value of another type than the field's never matches. An equal clause with a null
// value matches a field that holds null. A field the record lacks matches no clause but "not".
class ClauseMatcher {
public:
    // True when the record matches. A malformed clause gives false and the reason in error.
    static bool Matches(const platform::json::Value& clause, const platform::json::Value& record, std::string& error);
    // The order of a sort on one field: a missing field or null first, then booleans, numbers and
    // texts, each in their own order. Negative, 0 or positive.
    static int Compare(const platform::json::Value* a, const platform::json::Value* b);
};

}  // namespace cloud_backend
