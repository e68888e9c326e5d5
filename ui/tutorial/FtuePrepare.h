#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/tutorial/FtueData.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/tutorial/TriggerType.h"

namespace tovanest {

// One attempt to prepare a tutorial: the caller fills in what it knows and triggers,
//     FtueManager::Prepare()->ShowUI(name).Stage(stage).Trigger(TriggerType::ShowUI);
// A successful trigger makes the builder the manager's prepared request (shared with the
// caller) until the tutorial ends; while one is prepared every other trigger is refused.
//
// Trigger, by type (each also needs the record's own trigger type to be that type; the first
// matching record of the merged list is taken, and when it is finished nothing is prepared
// unless the manager is in test mode):
//  - ShowUI / HideUI: the record's window name equals the builder's;
//  - GameStart (stage >= 1): same stage, and the record's variants hold the builder's;
//  - BuildFinished (furniture >= 1): same furniture;
//  - ShowHUD: a condition (logged error without one) that answers true, stage >= 1 and a name,
//    then same name and stage;
//  - ActiveRoom, EnterFestivalRoom, None: nothing.
// It is refused before its data asset is merged (GameStart: the level tutorials, others: the
// home ones) and while the switch is off. A builder that holds a record already (Test, or an
// earlier successful Trigger) prepares that one again without looking.
class FtueManager::FtuePrepare : public std::enable_shared_from_this<FtueManager::FtuePrepare> {
public:
    using Callback = std::function<void()>;

    FtuePrepare& Name(std::string name);
    FtuePrepare& Stage(int stage);
    FtuePrepare& Dimension(int dimension);
    FtuePrepare& Room(int roomId);
    FtuePrepare& ShowUI(std::string windowName);
    FtuePrepare& HideUI(std::string windowName);
    FtuePrepare& Furniture(int furnitureId);
    // The extra condition of a ShowHUD trigger.
    FtuePrepare& Condition(std::function<bool()> predicate);
    // Runs when the tutorial starts.
    FtuePrepare& OnStart(Callback callback);
    // Runs when the tutorial ends; only named requests should have one (logged otherwise, kept).
    FtuePrepare& OnComplete(Callback callback);

    bool Trigger(TriggerType type);
    // Run the start or completion callback, if any.
    void Start();
    void Complete();
    // Makes this builder the prepared request with `record`, without any check; none clears
    // the prepared request.
    FtuePrepare& Test(const FtueData::FTUE* record);
    // The chosen record, or none.
    const FtueData::FTUE* Data() const { return m_ftue ? &*m_ftue : nullptr; }

    const std::string& GetName() const { return m_name; }
    int GetStage() const { return m_stage; }
    int GetRoom() const { return m_roomId; }

private:
    friend class FtueManager;
    FtuePrepare() = default;

    // The first record of the merged list that matches, or none.
    const FtueData::FTUE* Choose(TriggerType type) const;

    std::string m_name;
    std::optional<FtueData::FTUE> m_ftue;
    int m_stage = 0;
    int m_dimension = 0;
    int m_roomId = 0;
    std::string m_showUI;
    std::string m_hideUI;
    int m_furniture = 0;
    std::function<bool()> m_condition;
    Callback m_onStart;
    Callback m_onComplete;
};

}  // namespace tovanest
