/*
 * Tutorial records from two assets are merged into one list, from which FtuePrepare::Trigger picks
 * a record and installs its request in the shared static m_prepare. Start then sets Playing and
 * hands a copy of that record to the adapter, which reports WaitingAction when a step needs the
 * player. In that state Update turns a tap into a scene object and passes it on to the adapter.
 * End records the id, stops the adapter, runs the callbacks and frees m_prepare for the next
 * request. Loading has to come before triggering, since Trigger refuses until the matching load
 * flag is set.
 */
#include "ui/tutorial/FtueManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

#include "content/GameBundleManager.h"
#include "framework/services/GameDebug.h"
#include "framework/util/SafeCall.h"
#include "platform/device/Application.h"
#include "platform/device/Log.h"
#include "platform/input/Input.h"
#include "platform/physics2d/Collider.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "ui/tutorial/FtuePressReceiver.h"

namespace tovanest {

namespace {

constexpr std::string_view kTag = "FtueManager";
// How far a tap is cast.
constexpr float kCastDistance = 10.0f;

bool IsBlank(std::string_view s) {
    // Empty text counts as blank. The cast is needed because isspace is undefined for negative
    // char values, such as the bytes of UTF-8 text.
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The first enabled receiver on the object or one of its parents.
FtuePressReceiver* EnabledReceiver(platform::SceneObject* object) {
    for (platform::SceneObject* o = object; o; o = o->parent()) {
        for (FtuePressReceiver* receiver : o->getComponents<FtuePressReceiver>()) {
            if (receiver->enabled()) return receiver;
        }
    }
    return nullptr;
}

}  // namespace

// The destructor repeats these start values, so a changed default has to be changed there too.
FtueManager* FtueManager::Instance = nullptr;
bool FtueManager::IsOpen = true;
bool FtueManager::LoadedMapData = false;
bool FtueManager::LoadedStageData = false;
std::shared_ptr<FtueManager::FtuePrepare> FtueManager::m_prepare;
bool FtueManager::m_isTouching = false;
platform::Vector3 FtueManager::m_touchPos;

FtueManager::FtueManager() {
    // An extra instance returns here with an empty finished list and leaves the registered one in
    // place.
    if (Instance) return;
    Instance = this;
    LoadFinishId(platform::Prefs::getString(FinishedFTUE));
}

FtueManager::~FtueManager() {
    // Destroying an extra instance must not reset the statics that the registered one is still
    // using.
    if (Instance != this) return;
    Instance = nullptr;
    IsOpen = true;
    LoadedMapData = false;
    LoadedStageData = false;
    m_prepare.reset();
    m_isTouching = false;
    m_touchPos = {};
}

void FtueManager::Init() { LoadFinishId(platform::Prefs::getString(FinishedFTUE)); }

// ---- data ----

void FtueManager::LoadMapData() { LoadAsset("datas/gamedatas", "MapFtueData", LoadedMapData); }

void FtueManager::LoadStageData() { LoadAsset("datas/stage", "StageFtueData", LoadedStageData); }

void FtueManager::LoadAsset(const char* bundle, const char* asset, bool& loaded) {
    // The flag goes up only after a merge, so a failed load can be tried again by a later call,
    // while a second call after success cannot append the records twice.
    if (loaded) return;
    platform::Ref<FtueData> data = GameBundleManager::GetAsset<FtueData>(bundle, asset);
    if (!data) {
        GameDebug::LogError(kTag, std::string("The tutorial data \"") + asset + "\" of \"" + bundle + "\" did not load");
        return;
    }
    // The size before the merge lets the log count just the records kept: an asset of 5 with one
    // rejected by Problem logs 4.
    const size_t before = m_Datas.ftues.size();
    Merge(*data, asset);
    loaded = true;
    GameDebug::Log(kTag, std::string(asset) + ": " + std::to_string(m_Datas.ftues.size() - before) + " tutorials loaded");
}

// Order matters here: HasStageFtue and FtuePrepare::Choose take the first match, so records merged
// earlier win over later ones.
void FtueManager::Merge(const FtueData& data, std::string_view source) {
    m_Datas.ftues.reserve(m_Datas.ftues.size() + data.ftues.size());
    for (const FtueData::FTUE& record : data.ftues) {
        const std::string problem = record.Problem();
        if (!problem.empty()) {
            GameDebug::LogError(kTag, std::string(source) + ": tutorial " + std::to_string(record.id) + " \"" +
                                          record.nickName + "\" is not played: " + problem);
            continue;
        }
        m_Datas.ftues.push_back(record);
    }
}

void FtueManager::LoadFinishId(std::string_view text) {
    // This return comes before the clear, so blank text leaves the ids in memory alone. A lone ","
    // is not blank and empties the list.
    if (IsBlank(text)) return;
    m_finishedIds.clear();
    while (!text.empty()) {
        // For "3, 7,,x" the pieces are "3", "7", "" and "x", which gives the ids 3 and 7 and one
        // logged error. Without a further comma, substr takes the whole rest and the loop ends.
        const size_t comma = text.find(',');
        const std::string_view piece = Trim(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        if (piece.empty()) continue;
        int id = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
        // from_chars stops at the first character it can't use, so "12a" would pass as 12 without
        // the end check. A number too large for int is reported through the error code.
        if (error != std::errc() || end != piece.data() + piece.size()) {
            GameDebug::LogError(kTag, std::string(FinishedFTUE) + ": \"" + std::string(piece) +
                                          "\" is not a tutorial id; skipped");
            continue;
        }
        m_finishedIds.push_back(id);
    }
}

bool FtueManager::IsFinishedFTUE(int id) const {
    return std::find(m_finishedIds.begin(), m_finishedIds.end(), id) != m_finishedIds.end();
}

// The ids 3 and 7 are written as "3,7", the form LoadFinishId reads back.
void FtueManager::Save() {
    std::string text;
    for (size_t i = 0; i < m_finishedIds.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(m_finishedIds[i]);
    }
    platform::Prefs::setString(FinishedFTUE, text);
}

void FtueManager::JumpFtue(int id) {
    // No check for an id already present: a repeated one is stored twice, which does not change
    // what IsFinishedFTUE answers.
    m_finishedIds.push_back(id);
    Save();
}

bool FtueManager::HasStageFtue(int stageNum, int dimension, bool ignoreFinish) const {
    for (const FtueData::FTUE& record : m_Datas.ftues) {
        const FtueData::FTUE::Trigger& trigger = record.condition;
        if (trigger.stage != stageNum || trigger.type != TriggerType::GameStart) continue;
        const auto& dims = trigger.dimensions;
        if (std::find(dims.begin(), dims.end(), dimension) == dims.end()) continue;
        // The first record that fits settles the answer, so a finished one gives false even if a
        // later record for the same stage and variant is unfinished.
        return ignoreFinish || !IsFinishedFTUE(record.id);
    }
    return false;
}

// ---- requests ----

void FtueManager::SetFtue(std::weak_ptr<IFtueAdapter> adapter) { m_adapter = std::move(adapter); }

std::shared_ptr<FtueManager::FtuePrepare> FtueManager::Prepare() {
    // The constructor is private and open to this class as a friend, which make_shared could not
    // use. Shared ownership is required because Trigger and Test call shared_from_this.
    return std::shared_ptr<FtuePrepare>(new FtuePrepare());
}

bool FtueManager::Working() const {
    return !m_adapter.expired() && m_state != FtueState::None && m_state != FtueState::End;
}

void FtueManager::ChangeState(FtueState state) {
    // The state is stored before the hook runs, so a subscriber that asks State() gets the new
    // value.
    m_state = state;
    if (OnStateChanged.HasSubscriber()) OnStateChanged.Invoke(state);
}

bool FtueManager::Start(TriggerType type) {
    // This local share keeps the request alive even if a callback below ends the tutorial and
    // resets m_prepare.
    const std::shared_ptr<FtuePrepare> prepared = m_prepare;
    if (!IsOpen || !prepared || !prepared->Data() || prepared->Data()->condition.type != type) return false;
    const FtueData::FTUE record = *prepared->Data();
    GameDebug::Log(kTag, std::to_string(record.id) + " ready!");
    const std::shared_ptr<IFtueAdapter> adapter = Adapter();
    // Without an adapter the request and its state stay as they were, so Start can be called again
    // once SetFtue has installed one.
    if (!adapter) {
        GameDebug::LogError(kTag, "m_adapter  =  null !");
        return false;
    }
    // Playing is set before the callback and the adapter run, because the adapter may move on to
    // WaitingAction inside its own Start and a later change here would overwrite that.
    ChangeState(FtueState::Playing);
    prepared->Start();
    adapter->SetData(record);
    adapter->Start();
    return true;
}

bool FtueManager::IsFtueObj(const std::vector<platform::SceneObject*>& objects) {
    const std::shared_ptr<IFtueAdapter> adapter = Adapter();
    return adapter && m_state == FtueState::WaitingAction && adapter->IsFtueObj(objects);
}

void FtueManager::OnEventTrigger(const std::vector<platform::SceneObject*>& objects) {
    if (m_state != FtueState::WaitingAction) return;
    if (const std::shared_ptr<IFtueAdapter> adapter = Adapter()) adapter->OnEventTrigger(objects);
}

bool FtueManager::IsAction(ContinueType action) {
    const std::shared_ptr<IFtueAdapter> adapter = Adapter();
    // Unlike IsFtueObj, this asks the adapter in whatever state the engine is.
    return m_prepare && adapter && adapter->IsAction(action);
}

void FtueManager::ContinuePauseFtue() {
    const std::shared_ptr<IFtueAdapter> adapter = Adapter();
    if (!adapter || m_state == FtueState::None || m_state == FtueState::End) return;
    if (!m_prepare) {
        GameDebug::LogError(kTag, "Ftue Data is null");
        return;
    }
    // As in Start, the state changes first so that the adapter can replace it while it continues.
    ChangeState(FtueState::Playing);
    adapter->ContinuePauseFtue();
}

void FtueManager::End(bool saveFinished) {
    ChangeState(FtueState::End);
    // The local share is needed by Complete below, whatever the adapter's End does to m_prepare.
    const std::shared_ptr<FtuePrepare> prepared = m_prepare;
    if (!isTestMode) {
        if (!prepared || !prepared->Data()) {
            platform::Log::info("End Ftue:m_prepare is null");
        } else if (prepared->Data()->condition.type != TriggerType::GameStart || saveFinished) {
            // A GameStart tutorial ended with saveFinished false does not get here and can be
            // chosen again; a ShowUI one ended the same way does and is stored.
            m_finishedIds.push_back(prepared->Data()->id);
            Save();
        }
    }
    if (const std::shared_ptr<IFtueAdapter> adapter = Adapter()) adapter->End();
    if (prepared) prepared->Complete();
    // Until this reset, a Trigger called from the adapter's End or the completion callback is
    // refused, because a request is still prepared. The finish callback runs after it and can
    // prepare the next tutorial.
    m_prepare.reset();
    isTestMode = false;
    SafeCall::Call(m_onFinish);
}

// ---- taps ----

void FtueManager::Update() {
    if (!m_prepare || m_state != FtueState::WaitingAction) return;
    // The editor reads the mouse button, a device the first touch. Both react just to the start of
    // a press, so holding it does not repeat the tap.
    if (platform::Application::isEditor()) {
        if (platform::Input::getMouseButtonDown(0)) {
            m_isTouching = true;
            m_touchPos = platform::Input::mousePosition();
        }
    } else if (platform::Input::touchCount() > 0 && !m_isTouching) {
        const platform::Touch touch = platform::Input::getTouch(0);
        if (touch.phase == platform::TouchPhase::Began) {
            m_isTouching = true;
            m_touchPos = {touch.position.x, touch.position.y, 0.0f};
        }
    }
    if (!m_isTouching) return;
    // The flag is cleared before the cast, so a tap that hits nothing is dropped and not tried
    // again next frame.
    m_isTouching = false;

    const std::vector<platform::Camera*> cameras = platform::Camera::allCameras();
    if (cameras.empty()) return;
    std::vector<platform::RaycastHit2D> hits;
    // Hits are gathered in camera order with the overlay hits last, and the first usable one wins,
    // so an object found through a camera comes before one on the overlay.
    for (platform::Camera* camera : cameras) {
        const platform::Vector3 world = camera->screenToWorldPoint(m_touchPos);
        const auto cast = platform::Physics2D::raycastAll({world.x, world.y}, {0.0f, 0.0f}, kCastDistance);
        hits.insert(hits.end(), cast.begin(), cast.end());
    }
    // A window's objects on a screen-overlay canvas sit at their screen position, which no
    // camera's world point reaches: the touch point itself is cast last.
    const auto overlay = platform::Physics2D::raycastAll({m_touchPos.x, m_touchPos.y}, {0.0f, 0.0f}, kCastDistance);
    hits.insert(hits.end(), overlay.begin(), overlay.end());
    FtuePressReceiver* receiver = nullptr;
    for (const platform::RaycastHit2D& hit : hits) {
        if (!hit.collider) continue;
        receiver = EnabledReceiver(&hit.collider->gameObject());
        if (receiver) break;
    }
    if (!receiver || m_state != FtueState::WaitingAction) return;
    // The adapter gets the object that carries the receiver, which may be a parent of the one
    // whose collider was hit.
    if (const std::shared_ptr<IFtueAdapter> adapter = Adapter()) adapter->OnEventTrigger({&receiver->gameObject()});
}

}  // namespace tovanest
