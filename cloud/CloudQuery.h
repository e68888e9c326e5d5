#pragma once

#include <optional>
#include <string>

#include "cloud/CloudClause.h"
#include "platform/json/Value.h"

namespace tovanest {

// A bucket query: a clause (all records without one), at most one sort field, a result limit and
// a pagination key. Its JSON, {"bucketQuery": {"clause": C, "orderBy": F, "descending": B},
// "paginationKey": K, "bestEffortLimit": N}, is the body of a query request; the sort, key and
// limit members appear only when set. Invalid arguments throw std::invalid_argument ("Empty key
// is not acceptable.", "Invalid arugment.", "Expects value higher than 0 for limit").
//
// Every query reads one page: nothing sets the key, and no operation reads the server's next one.
class CloudQuery {
public:
    // {"type": "all"}, shared by every query made without a clause.
    static const platform::json::Value& ALLCLAUSE();

    CloudQuery();
    explicit CloudQuery(const std::optional<CloudClause>& clause);

    CloudQuery& SortByAsc(const std::optional<std::string>& key);
    CloudQuery& SortByDesc(const std::optional<std::string>& key);
    // n below 1 throws.
    void Limit(int n);
    const std::optional<std::string>& NextPaginationKey() const { return nextPaginationKey; }
    void NextPaginationKey(std::optional<std::string> key) { nextPaginationKey = std::move(key); }

    platform::json::Value toJson() const;
    // The compact JSON text of toJson(): the request body.
    std::string ToString() const;

private:
    CloudQuery& Sort(const std::optional<std::string>& key, bool descending);

    platform::json::Value mJson;
    int mLimit = 0;
    std::optional<std::string> nextPaginationKey;
};

}  // namespace tovanest
