/*
 * Splits a label's marked-up text once into plain characters and tags, then rebuilds a growing
 * prefix of it on a timer. StartEffect fills the tables, where entry i of both tag tables belongs
 * to plain character i. OnStartWriter gathers frame time and calls Step, which builds the prefix
 * through Append and writes it to the label. The last step ends in Finish. StartEffect sets
 * isActive, and Finish and Reset clear it, which stops the frame work.
 */
#include "ui/effects/TextMeshWriterEffect.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "framework/services/GameDebug.h"
#include "framework/util/SafeCall.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/text/Utf16.h"
#include "platform/time/Time.h"
#include "platform/ui/RichLabel.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "TextMeshWriterEffect";

std::u32string ToCodePoints(std::string_view utf8) {
    const std::u16string units = platform::Utf16::toUtf16(utf8);
    std::u32string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A surrogate
            // without its partner takes the other branch and is kept as it is.
            out.push_back(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Encodes each code point in one to four bytes by its size; U+20AC takes the third branch and
// becomes E2 82 AC.
std::string ToUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace

void TextMeshWriterEffect::registerType() {
    platform::ComponentRegistry::registerComponent<TextMeshWriterEffect>("TextMeshWriterEffect", jsonFields);
}

void TextMeshWriterEffect::StartEffect() {
    timer = 0.0f;
    myText = getComponent<platform::RichLabel>();
    if (myText == nullptr) {
        isActive = false;
        GameDebug::LogError(kTag, ":StartEffect: the object " + gameObject().name() + " has no rich-text label");
        return;
    }
    isActive = true;
    // The label must hold the whole text at this moment, because this copy is what Finish puts
    // back.
    fullText = myText->text();
    m_full = ToCodePoints(fullText);
    const size_t length = m_full.size();
    words.assign(length, U'\0');
    // Both sections hold views into m_full, so they are cleared and refilled whenever it is
    // replaced, and it must not change while Step reads them.
    section1.assign(length, {});
    section2.assign(length, {});
    curText.assign(length, U'\0');
    curLength = 0;

    // Tags go before the plain character that follows them, opening and closing in turn.
    size_t n = 0;
    bool closing = false;
    for (size_t p = 0; p < length;) {
        if (m_full[p] != U'<') {
            words[n++] = m_full[p++];
            continue;
        }
        const size_t end = m_full.find(U'>', p);
        if (end == std::u32string::npos) {
            GameDebug::LogError(kTag, ":StartEffect: " + fullText);
            Finish();
            return;
        }
        std::u32string_view kept = std::u32string_view(m_full).substr(p, end - p + 1);
        // A closing tag followed by an opening one before the same character does not meet this
        // test, as they sit in different tables; Step then types the closing one first.
        if (!section1[n].empty()) {  // two tags before one character: neither is typed
            section1[n] = {};
            kept = {};
        }
        (closing ? section2[n] : section1[n]) = kept;
        closing = !closing;
        p = end + 1;
    }
    m_plainCount = static_cast<int>(n);
    myText->setText("");
    currentPos = 0;
}

void TextMeshWriterEffect::OnStartWriter() {
    if (!isActive || myText == nullptr || myText->color().a != 1.0f) return;
    timer += platform::Time::deltaTime();
    while (isActive && timer - delay >= charsPerSecond) Step();
}

// When the buffer is full, further characters are dropped but curLength still counts them, so Step
// has to clamp it before cutting the text.
void TextMeshWriterEffect::Append(std::u32string_view part) {
    for (const char32_t c : part) {
        if (static_cast<size_t>(curLength) < curText.size()) curText[static_cast<size_t>(curLength)] = c;
        ++curLength;
    }
}

// Rebuilds the prefix from the start each time. For the plain text "abcd" the first step raises
// currentPos to 1 and shows "ab", the second shows "abc", and the third reaches m_plainCount - 1 =
// 3 and finishes.
void TextMeshWriterEffect::Step() {
    // Going back to delay instead of 0 makes the delay count once: with delay 1 and charsPerSecond
    // 0.2 the first step comes at about 1.2 seconds and the next one 0.2 later. Time beyond the
    // threshold is dropped.
    timer = delay;
    ++currentPos;
    curLength = 0;
    const int length = static_cast<int>(m_full.size());
    int pending = -1;  // index of the closing tag that the open tag waits for
    int i = 0;
    for (; curLength < length && i <= currentPos && i < length; ++i) {
        const auto at = static_cast<size_t>(i);
        if (i == pending) {
            Append(section2[at]);
            pending = -1;
            if (curLength >= length) break;
        }
        if (!section1[at].empty()) {
            Append(section1[at]);
            // Looks ahead for the next closing tag. If the step reaches that index the loop types
            // the tag in its place; otherwise it is added after the loop.
            for (int j = i + 1; j < length; ++j) {
                if (!section2[static_cast<size_t>(j)].empty()) {
                    pending = j;
                    break;
                }
            }
        }
        if (i < m_plainCount) Append(std::u32string_view(&words[at], 1));
    }
    // The tag opened in this step is closed before its run is complete.
    if (pending >= 1 && pending >= i) Append(section2[static_cast<size_t>(pending)]);
    const size_t shown = std::min(static_cast<size_t>(curLength), curText.size());
    myText->setText(ToUtf8(std::u32string_view(curText).substr(0, shown)));
    // The step that shows the last plain character finishes, whether or not every tag was typed.
    if (curLength >= length || currentPos >= m_plainCount - 1) Finish();
}

// The state is cleared and the label filled before the callback, so onFinished may call
// StartEffect and the new run stays active.
void TextMeshWriterEffect::Finish() {
    currentPos = 0;
    timer = 0.0f;
    isActive = false;
    if (myText != nullptr) myText->setText(fullText);
    SafeCall::Call(onFinished);
}

// The label is left empty, so it needs its text set again before the next StartEffect.
void TextMeshWriterEffect::Reset() {
    words.clear();
    m_plainCount = 0;
    currentPos = 0;
    timer = 0.0f;
    isActive = false;
    if (myText != nullptr) myText->setText("");
}

}  // namespace tovanest
