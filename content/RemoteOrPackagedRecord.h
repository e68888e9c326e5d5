#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/services/CloudFlag.h"
#include "framework/services/GameDebug.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Runtime.h"

namespace tovanest {

// A configuration record that a remote string flag of its own name may replace: the flag's
// text when it gives a usable record, else the packaged text resource. A remote text that does
// not serve is logged as "<name>远程配置加载失败: <reason>"; a missing or broken packaged copy as
// "<name>本地配置加载失败".
template <class T>
class RemoteOrPackagedRecord {
public:
    // Reads a record from text; none (with the reason) when the text does not serve.
    using Parser = std::function<std::optional<T>(const std::string& text, std::string& reason)>;

    static std::optional<T> Load(std::string_view name, std::string_view resourcePath, const Parser& parse) {
        const std::string remote = CloudFlag::Instance().GetStringFlag(name);
        if (!remote.empty()) {
            std::string reason;
            if (auto record = parse(remote, reason)) return record;
            GameDebug::LogError(name, std::string(name) + "远程配置加载失败: " + reason);
        }
        const auto packaged = platform::Resources::loadText(resourcePath);
        if (!packaged) {
            GameDebug::LogError(name, std::string(name) + "本地配置加载失败");
            return std::nullopt;
        }
        std::string reason;
        auto record = parse(*packaged, reason);
        if (!record) GameDebug::LogError(name, std::string(name) + "本地配置加载失败: " + reason);
        return record;
    }

    // The record of this run of the app (one runtime), or of the process when no runtime runs:
    // loaded on first use, an empty record when nothing loads.
    static const T& Cached(const std::function<std::optional<T>()>& load) {
        static Slot withoutRuntime;
        platform::Runtime* runtime = platform::Runtime::tryCurrent();
        Slot& slot = runtime ? runtime->service<Slot>() : withoutRuntime;
        if (!slot.record) {
            slot.record = load();
            if (!slot.record) slot.record.emplace();
        }
        return *slot.record;
    }

private:
    struct Slot {
        Slot() = default;
        explicit Slot(platform::Runtime&) {}
        std::optional<T> record;
    };
};

}  // namespace tovanest
