/*
 * Reads the JSON tables through an AssetReader, indexes the channel rows by id and attaches them
 * to the agile steps of the same name. The maps and steps hold plain pointers into the database's
 * own vectors, so each vector must be complete before it is indexed and must not change size
 * afterwards.
 */
#include "ui/animation/AgileDBRuntime.h"

#include <utility>

#include "content/GameBundleManager.h"
#include "framework/services/GameDebug.h"
#include "framework/data/JsonTemplate.h"
#include "platform/bundles/TextAsset.h"
#include "platform/json/Json.h"

namespace tovanest {

namespace {

constexpr std::string_view kTag = "Agile";

// The rows of one table; an absent or unreadable asset gives none.
template <class T>
std::vector<T> ReadTable(const AgileDBRuntime::AssetReader& reader, std::string_view assetName) {
    std::optional<std::string> text = reader ? reader(assetName) : std::nullopt;
    // An absent asset yields no rows and no message here; only text that fails to parse is logged.
    if (!text) return {};
    std::string why;
    auto table = platform::json::fromJson<JsonTemplate<T>>(*text, &why);
    if (!table) {
        GameDebug::LogError(kTag, std::string(assetName) + " 解析失败: " + why);
        return {};
    }
    return std::move(table->values);
}

// Builds the id map of a channel table; a repeated id keeps the first row.
template <class T>
void IndexById(const std::vector<T>& list, std::unordered_map<std::string, const T*>& map,
               std::string_view assetName) {
    for (const T& row : list) {
        // emplace leaves an existing entry alone, so the first row wins. The stored pointer is the
        // address of the row inside the list.
        if (!map.emplace(row.id, &row).second)
            GameDebug::LogError(kTag, std::string(assetName) + " 重复的id: " + row.id);
    }
}

}  // namespace

void AgileDBRuntime::Load() {
    Load([](std::string_view assetName) -> std::optional<std::string> {
        platform::Ref<platform::TextAsset> asset = GameBundleManager::GetTextAsset(assetName);
        if (!asset) return std::nullopt;
        return asset->text();
    });
}

void AgileDBRuntime::Load(const AssetReader& reader) {
    if (s_instance) return;
    // Installed only once Build has returned; if the reader throws, no database is installed and a
    // later Load can try again.
    s_instance = Build(reader);
    GameDebug::Log(kTag, "装载Runtime AgileDB数据完毕");
}

std::unique_ptr<AgileDBRuntime> AgileDBRuntime::Build(const AssetReader& reader) {
    std::unique_ptr<AgileDBRuntime> db(new AgileDBRuntime());
    db->m_posList = ReadTable<TweenerData_Pos>(reader, "TweenerPos");
    IndexById(db->m_posList, db->m_posMap, "TweenerPos");
    db->m_scaleList = ReadTable<TweenerData_Scale>(reader, "TweenerScale");
    IndexById(db->m_scaleList, db->m_scaleMap, "TweenerScale");
    db->m_rotateList = ReadTable<TweenerData_Rotation>(reader, "TweenerRotate");
    IndexById(db->m_rotateList, db->m_rotateMap, "TweenerRotate");
    db->m_alphaList = ReadTable<TweenerData_Alpha>(reader, "TweenerAlpha");
    IndexById(db->m_alphaList, db->m_alphaMap, "TweenerAlpha");
    db->m_colorList = ReadTable<TweenerData_Color>(reader, "TweenerColor");
    IndexById(db->m_colorList, db->m_colorMap, "TweenerColor");

    db->m_windowSchemas = ReadTable<UIWindowSchema>(reader, "WindowSchema");

    // Read after the channel tables, because the join below looks steps up in their finished maps.
    db->m_agiles = ReadTable<Agile>(reader, "Agile");
    for (Agile& agile : db->m_agiles) {
        // Of two agiles with one name the first is found by name; the second stays in the list and
        // its steps are still joined.
        if (!db->m_agileMap.emplace(agile.Name, &agile).second)
            GameDebug::LogError(kTag, "Agile 重复的Name: " + agile.Name);
        for (AgileData& step : agile.datas) {
            // One step name may match rows in several channels. Without a match the step's pointer
            // is left as it was.
            if (auto* r = find(db->m_posMap, step.name)) step.posData = r;
            if (auto* r = find(db->m_alphaMap, step.name)) step.alphaData = r;
            if (auto* r = find(db->m_scaleMap, step.name)) step.scaleData = r;
            if (auto* r = find(db->m_rotateMap, step.name)) step.rotateData = r;
            if (auto* r = find(db->m_colorMap, step.name)) step.colorData = r;
        }
    }
    return db;
}

// Destroys the rows as well, so pointers obtained from the database must not be used after this.
void AgileDBRuntime::Clear() { s_instance.reset(); }

}  // namespace tovanest
