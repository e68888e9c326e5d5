/*
 * Answers lookups by name in the tables that AgileDBRuntime fills; the name map is hashed, while
 * window schemas are searched in order.
 */
#include "ui/animation/AgileDB.h"

#include <cctype>

#include "ui/animation/AgileDBRuntime.h"

namespace tovanest {

std::unique_ptr<AgileDB> AgileDB::s_instance;

namespace {

// An empty string counts as blank too, since the loop finds nothing to reject.
bool IsBlank(std::string_view s) {
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

void AgileDB::Load() { AgileDBRuntime::Load(); }

const Agile* AgileDB::GetAgile(std::string_view name) const {
    if (IsBlank(name)) return nullptr;
    // The map is keyed by std::string, so the view is copied for the lookup.
    auto it = m_agileMap.find(std::string(name));
    return it == m_agileMap.end() ? nullptr : it->second;
}

bool AgileDB::Contains(std::string_view agileName) const { return GetAgile(agileName) != nullptr; }

UIWindowSchema* AgileDB::GetWindowSchema(std::string_view objectId) {
    for (auto& schema : m_windowSchemas)
        if (schema.objectId == objectId) return &schema;
    return nullptr;
}

}  // namespace tovanest
