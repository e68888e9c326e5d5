#include "ui/effects/NumberEffect.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "framework/util/SafeCall.h"
#include "framework/util/Timer.h"
#include "platform/scene/NullObjectError.h"
#include "platform/text/Culture.h"
#include "platform/text/Format.h"
#include "platform/text/Numbers.h"
#include "platform/ui/RichLabel.h"

namespace tovanest {

std::deque<std::unique_ptr<NumberEffect::NumberItem>> NumberEffect::numberItemsPool;
std::vector<NumberEffect::ShowingItem> NumberEffect::showingItems;
std::vector<int32_t> NumberEffect::finishedIds;

namespace {

// The label's text read as a number the way the player's device writes numbers; 0 otherwise.
float ReadNumber(const std::string& text) {
    float value = 0.0f;
    if (!platform::tryParseFloat(text, value, platform::Culture::current())) return 0.0f;
    return value;
}

}  // namespace

void NumberEffect::NumberItem::SetData(platform::RichLabel* label, float target, float seconds, Callback complete) {
    text = platform::Ref<platform::RichLabel>(label);
    oldValue = ReadNumber(label->text());
    currentValue = oldValue;
    t = 0.0f;
    targetValue = target;
    duration = seconds;
    onComplete = std::move(complete);
    m_finished = false;
}

void NumberEffect::NumberItem::OnUpdate() {
    if (text == nullptr) {  // the label's window went away meanwhile
        onComplete = nullptr;
        NumberEffect::FinishItem(m_id);
        return;
    }
    if (std::fabs(currentValue - targetValue) <= 0.01f) {
        text->setText(platform::toText(targetValue));
        t = 0.0f;
        // Finished before the completion runs, so that a count the completion starts again on
        // this label stays running.
        NumberEffect::FinishItem(m_id);
        SafeCall::Call(onComplete);
        return;
    }
    t += Timer::s_deltaGameTime;
    currentValue = oldValue + (targetValue - oldValue) * std::clamp(t / duration, 0.0f, 1.0f);
    ShowInteger(platform::toInt32(currentValue));
}

// Most frames of a count show the number of the frame before: the text is only replaced when it
// changes.
void NumberEffect::NumberItem::ShowInteger(int32_t value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    if (text->text() == std::string_view(digits, static_cast<size_t>(end - digits))) return;
    text->setText(platform::toText(value));
}

NumberEffect::NumberItem* NumberEffect::Find(int32_t id) {
    for (ShowingItem& showing : showingItems) {
        if (showing.id == id) return showing.item.get();
    }
    return nullptr;
}

void NumberEffect::DONumber(platform::RichLabel* text, float target, float duration, Callback onComplete) {
    if (text == nullptr || text->isDestroyed()) {
        throw platform::NullObjectError("NumberEffect.DONumber: the label is none");
    }
    const int32_t id = text->instanceId();
    NumberItem* running = Find(id);
    if (duration <= 0.0f) {
        if (running != nullptr && !running->m_finished) {
            running->onComplete = nullptr;
            FinishItem(id);
        }
        text->setText(platform::toText(target));
        if (onComplete) onComplete();
        return;
    }
    if (running != nullptr) {
        running->SetData(text, target, duration, std::move(onComplete));
        return;
    }
    std::unique_ptr<NumberItem> item;
    if (numberItemsPool.empty()) {
        item = std::make_unique<NumberItem>();
    } else {
        item = std::move(numberItemsPool.front());
        numberItemsPool.pop_front();
    }
    item->m_id = id;
    item->SetData(text, target, duration, std::move(onComplete));
    showingItems.push_back({id, std::move(item)});
}

void NumberEffect::OnUpdate() {
    // By index over the counts present when the pass began: a completion may append new ones.
    const size_t count = showingItems.size();
    for (size_t i = 0; i < count; ++i) {
        NumberItem* item = showingItems[i].item.get();
        if (!item->m_finished) item->OnUpdate();
    }
    for (const int32_t id : finishedIds) {
        auto it = std::find_if(showingItems.begin(), showingItems.end(),
                               [id](const ShowingItem& showing) { return showing.id == id; });
        // Already taken out (finished twice), or started again since it finished.
        if (it == showingItems.end() || !it->item->m_finished) continue;
        it->item->text.reset();
        numberItemsPool.push_back(std::move(it->item));
        showingItems.erase(it);
    }
    finishedIds.clear();
}

void NumberEffect::FinishItem(int32_t id) {
    if (NumberItem* item = Find(id)) item->m_finished = true;
    finishedIds.push_back(id);
}

void NumberEffect::Reset() {
    numberItemsPool.clear();
    showingItems.clear();
    finishedIds.clear();
}

}  // namespace tovanest
