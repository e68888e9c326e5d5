// A nested class of AgileManager: ui/animation/AgileManager.h includes its nested classes, in order, at its
// end; it comes first here, outside the guard, so that this header may be included on its own.
#include "ui/animation/AgileManager.h"

#ifndef TOVANEST_UI_MODE1GROUP_H
#define TOVANEST_UI_MODE1GROUP_H

#include <string>

#include "ui/animation/ModeGroup.h"

namespace tovanest {

// `m_count` flying presets of one agile (sprite carriers without a sprite).
class AgileManager::Mode1Group : public AgileManager::ModeGroup {
public:
    void Play() override;

    int m_count = 0;

protected:
    friend class AgileManager;
    Mode1Group() = default;
    void Prepare(const std::string& agile, int count);
    void ReturnToPool() override;
};

}  // namespace tovanest

#endif  // TOVANEST_UI_MODE1GROUP_H
