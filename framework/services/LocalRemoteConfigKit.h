#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/services/RemoteConfigKit.h"

namespace tovanest {

// The remote-configuration kit of this machine: with a local JSON file of flags it is ready at
// once and "fetches" from that file; without one it reports that it cannot run.
//
// The file holds one object whose members are the flags. A string member is the flag's text; a
// number, true/false or null member is its JSON text (null: blank text, which deletes the flag);
// an object or array member is its compact JSON text, so records can be written in place:
//   {"GameWinSpeed": 120, "NewestVersion": "10600", "RankConfig": {"open": 1}}
// The file is read at every fetch, so edits take effect at the next fetch. A missing or broken
// file makes the fetch fail to start, with the reason.
class LocalRemoteConfigKit : public RemoteConfigKit {
public:
    LocalRemoteConfigKit() = default;
    explicit LocalRemoteConfigKit(std::string flagFile);

    const std::string& FlagFile() const { return m_flagFile; }

    // Always ready: without a flag file a fetch activates nothing and the stored flags stay.
    int DependencyStatus() const override { return 0; }
    // Reads the file and activates its values before returning.
    bool FetchAndActivate(double maxCacheAgeSeconds, std::function<void(bool)> onActivated,
                          std::string& failure) override;
    std::vector<std::string> Keys() const override;
    std::string GetValue(std::string_view key) const override;

private:
    std::string m_flagFile;
    std::map<std::string, std::string, std::less<>> m_active;
};

}  // namespace tovanest
