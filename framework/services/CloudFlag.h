#pragma once

#include <memory>

#include "framework/services/CloudFlagInterface.h"

namespace tovanest {

class QuilloraFlag;

// The process-wide remote-flag source. It answers from one source at a time: the installed one,
// or, while none is installed, the server-extension default. There is no fallback from one
// source to the other for single flags.
class CloudFlag {
public:
    CloudFlag() = delete;

    // The installed source, else Default().
    static CloudFlagInterface& Instance();
    // Installs a source; none returns to the default.
    static void SetInstance(std::unique_ptr<CloudFlagInterface> source);
    // The server-extension source, made (from the stored text) when first asked for.
    static QuilloraFlag& Default();

private:
    static std::unique_ptr<CloudFlagInterface> m_instance;
};

}  // namespace tovanest
