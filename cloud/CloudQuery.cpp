/*
 * Collects a bucket query piece by piece and renders it as the request body. The clause and the
 * sort members live in mJson, which toJson places under "bucketQuery"; the limit and the
 * pagination key are kept apart because they belong beside that object, not inside it. ToString is
 * the last step and changes nothing, so a query can be rendered repeatedly.
 */
#include "cloud/CloudQuery.h"

#include <stdexcept>

#include "platform/json/Document.h"

namespace tovanest {

using platform::json::Value;

const Value& CloudQuery::ALLCLAUSE() {
    static const Value all = Value::object({{"type", "all"}});
    return all;
}

CloudQuery::CloudQuery() : CloudQuery(std::nullopt) {}

// Whatever standard exception the clause's conversion raises reaches the caller as
// std::invalid_argument with this one message.
CloudQuery::CloudQuery(const std::optional<CloudClause>& clause) {
    try {
        mJson = Value::object();
        mJson["clause"] = clause ? clause->ToJson() : ALLCLAUSE();
    } catch (const std::exception&) {
        throw std::invalid_argument("Query clause generate error");
    }
}

CloudQuery& CloudQuery::Sort(const std::optional<std::string>& key, bool descending) {
    if (!key || key->empty()) throw std::invalid_argument("Empty key is not acceptable.");
    // A second sort is refused rather than replacing the first: SortByAsc("a") followed by
    // SortByDesc("b") throws and leaves the query sorted by "a".
    if (mJson.contains("orderBy") || mJson.contains("descending")) throw std::invalid_argument("Invalid arugment.");
    mJson["orderBy"] = *key;
    mJson["descending"] = descending;
    return *this;
}

CloudQuery& CloudQuery::SortByAsc(const std::optional<std::string>& key) { return Sort(key, false); }
CloudQuery& CloudQuery::SortByDesc(const std::optional<std::string>& key) { return Sort(key, true); }

void CloudQuery::Limit(int n) {
    if (n < 1) throw std::invalid_argument("Expects value higher than 0 for limit");
    mLimit = n;
}

Value CloudQuery::toJson() const {
    try {
        Value json = Value::object();
        json["bucketQuery"] = mJson;
        if (nextPaginationKey) json["paginationKey"] = *nextPaginationKey;
        // Zero means that no limit was set. Limit rejects values below 1, so a stored limit always
        // passes this test.
        if (mLimit > 0) json["bestEffortLimit"] = mLimit;
        return json;
    } catch (const std::exception&) {
        throw std::runtime_error("Unexpected error.");
    }
}

std::string CloudQuery::ToString() const { return platform::json::dumpCompact(toJson()); }

}  // namespace tovanest
