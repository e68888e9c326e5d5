/*
 * Holds one shared currency table, read from remote or packaged JSON text. Config asks Instance,
 * which runs Init while no table is held. A load that fails leaves the pointer untouched, so the
 * next call tries again.
 */
#include "shop/CurrencyPriceConfig.h"

#include "framework/services/CloudFlag.h"
#include "framework/services/GameDebug.h"
#include "platform/json/Json.h"

namespace tovanest {

void CurrencyPriceConfig::Init() {
    const std::string remote = CloudFlag::Instance().GetStringFlag(kFlag);
    if (remote.empty()) {
        std::optional<std::string> packaged = packagedText ? packagedText(kPackagedName) : std::nullopt;
        std::optional<CurrencyPriceConfig> table =
            packaged ? platform::json::fromJson<CurrencyPriceConfig>(*packaged) : std::optional<CurrencyPriceConfig>{};
        if (!table) {
            GameDebug::LogError(kTag, "CurrencyPriceConfig本地配置加载失败");
            return;
        }
        instance = std::make_unique<CurrencyPriceConfig>(std::move(*table));
        return;
    }
    std::optional<CurrencyPriceConfig> table = platform::json::fromJson<CurrencyPriceConfig>(remote);
    if (!table) {
        GameDebug::LogError(kTag, "CurrencyPriceConfig远程配置加载失败");
        return;
    }
    instance = std::make_unique<CurrencyPriceConfig>(std::move(*table));
}

const CurrencyPriceConfig* CurrencyPriceConfig::Instance() {
    if (!instance) Init();
    return instance.get();
}

const std::vector<CurrencyPriceConfig::CurrencyPriceItem>& CurrencyPriceConfig::Config() {
    // Lets the method return a reference even without a table.
    static const std::vector<CurrencyPriceItem> none;
    const CurrencyPriceConfig* table = Instance();
    // The reference points into the held table, so a Reset or a later successful Init makes it
    // dangle; read it at once instead of keeping it.
    return table ? table->CurrencyPrice : none;
}

}  // namespace tovanest
