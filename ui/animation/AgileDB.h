#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/animation/Agile.h"
#include "ui/animation/TweenerData_Alpha.h"
#include "ui/animation/TweenerData_Color.h"
#include "ui/animation/TweenerData_Pos.h"
#include "ui/animation/TweenerData_Rotation.h"
#include "ui/animation/TweenerData_Scale.h"
#include "ui/windows/UIWindowSchema.h"

namespace tovanest {

// The UI animation database: the designer-made agiles, their channel records and the window
// schemas, loaded once from seven text assets and afterwards only looked up. It owns every
// record; the records it hands out live until the process ends.
class AgileDB {
public:
    virtual ~AgileDB() = default;

    // Loads the database from the content bundles, once per process (later calls do nothing).
    static void Load();
    // The loaded database, or none before Load.
    static AgileDB* Instance() { return s_instance.get(); }

    // None for a blank or unknown name.
    const Agile* GetAgile(std::string_view name) const;
    // False for a blank name; else whether an agile of that name exists.
    bool Contains(std::string_view agileName) const;
    // The first schema in table order whose objectId is exactly the argument, or none. Window
    // bindings may drop sub entries that name missing objects, hence not const.
    UIWindowSchema* GetWindowSchema(std::string_view objectId);

    // The channel record of a step name, or none.
    const TweenerData_Pos* FindPos(std::string_view id) const { return find(m_posMap, id); }
    const TweenerData_Scale* FindScale(std::string_view id) const { return find(m_scaleMap, id); }
    const TweenerData_Rotation* FindRotation(std::string_view id) const { return find(m_rotateMap, id); }
    const TweenerData_Alpha* FindAlpha(std::string_view id) const { return find(m_alphaMap, id); }
    const TweenerData_Color* FindColor(std::string_view id) const { return find(m_colorMap, id); }

    const std::vector<Agile>& Agiles() const { return m_agiles; }
    const std::vector<UIWindowSchema>& WindowSchemas() const { return m_windowSchemas; }

protected:
    AgileDB() = default;

    template <class T>
    using Map = std::unordered_map<std::string, const T*>;

    template <class T>
    static const T* find(const Map<T>& map, std::string_view id) {
        auto it = map.find(std::string(id));
        return it == map.end() ? nullptr : it->second;
    }

    static std::unique_ptr<AgileDB> s_instance;

    std::vector<TweenerData_Pos> m_posList;
    std::vector<TweenerData_Scale> m_scaleList;
    std::vector<TweenerData_Rotation> m_rotateList;
    std::vector<TweenerData_Alpha> m_alphaList;
    std::vector<TweenerData_Color> m_colorList;
    Map<TweenerData_Pos> m_posMap;
    Map<TweenerData_Scale> m_scaleMap;
    Map<TweenerData_Rotation> m_rotateMap;
    Map<TweenerData_Alpha> m_alphaMap;
    Map<TweenerData_Color> m_colorMap;
    std::vector<UIWindowSchema> m_windowSchemas;
    std::vector<Agile> m_agiles;
    std::unordered_map<std::string, const Agile*> m_agileMap;
};

}  // namespace tovanest
