#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/Record.h"

namespace tovanest {

// The currency price table: per country, the factor applied to a catalogue US-dollar price when
// a purchase's revenue is reported. Read from the remote string flag "CurrencyPriceConfig", or,
// when that is empty, from the table the application ships ("Config/CurrencyPriceConfig").
struct CurrencyPriceConfig {
    struct CurrencyPriceItem {
        std::string countryCode;
        float ratio = 1.0f;
        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(countryCode), PJ_FIELD(ratio)};
    };

    std::vector<CurrencyPriceItem> CurrencyPrice;
    std::vector<CurrencyPriceItem> CurrencyPriceIOS;  // the other store's; not read

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(CurrencyPrice), PJ_FIELD(CurrencyPriceIOS)};

    static constexpr const char* kTag = "CurrencyPriceConfig";
    static constexpr const char* kFlag = "CurrencyPriceConfig";
    static constexpr const char* kPackagedName = "Config/CurrencyPriceConfig";

    // Loads the table: the remote flag when it has text (a text that does not read loads none, and
    // the packaged table is not tried), else the packaged table.
    static void Init();
    // The loaded table, loading it first when none is; none when nothing loads.
    static const CurrencyPriceConfig* Instance();
    // The factors; empty without a table.
    static const std::vector<CurrencyPriceItem>& Config();
    static void Reset() { instance.reset(); }

    // The packaged table's text by name; none when the package lacks it. Not there yet: a
    // packaged table; nothing fills this in, so without the remote flag no table loads.
    static inline std::function<std::optional<std::string>(const std::string& name)> packagedText;

    static inline std::unique_ptr<CurrencyPriceConfig> instance;
};

}  // namespace tovanest
