#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Record.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class RichLabel;
}

namespace tovanest {

// Types out the text of the rich-text label on its own object. StartEffect takes the label's
// text as the full text and empties the label; then every charsPerSecond seconds (despite the
// name, the seconds between two steps), after an extra `delay` before the first one, one more
// character shows. Step k shows the first k + 1 characters with their markup, and a tag opened
// before them is closed at once, so a half-typed coloured word is already coloured. The step that
// shows the last character finishes: the label gets the exact full text and onFinished runs once.
// Typing waits while the label's alpha is not exactly 1. Time is the engine's scaled frame time.
//
// A tag is a run from "<" to the next ">". Tags go before the character that follows them,
// opening and closing tags in turn; when two meet before the same character neither is typed
// (the finished text still has them). Characters are code points, so no UTF-8 sequence is split.
//
// Template type "TextMeshWriterEffect" (fields charsPerSecond, delay).
class TextMeshWriterEffect : public platform::Behaviour {
public:
    static void registerType();

    float charsPerSecond = 0.2f;
    float delay = 0.0f;
    bool isActive = false;
    float timer = 0.0f;
    platform::Ref<platform::RichLabel> myText;
    int currentPos = 0;
    std::string fullText;
    std::function<void()> onFinished;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(charsPerSecond), PJ_FIELD(delay)};

    // Starts typing the label's current text. Without a rich-text label on the object it logs an
    // error and does nothing; a "<" that no ">" closes logs an error and shows the text at once
    // (Finish).
    void StartEffect();
    // One frame of typing.
    void OnStartWriter();
    // Shows the full text, stops, and runs onFinished once.
    void Finish();
    // Stops and empties the label; onFinished does not run.
    void Reset();

    void update() override { OnStartWriter(); }

private:
    // One reveal step.
    void Step();
    void Append(std::u32string_view part);

    std::u32string m_full;                       // fullText as code points
    int m_plainCount = 0;                        // characters outside the tags
    std::vector<char32_t> words;                 // the plain characters in order
    std::vector<std::u32string_view> section1;   // opening tag before plain character i, or empty
    std::vector<std::u32string_view> section2;   // closing tag before plain character i, or empty
    int curLength = 0;
    std::u32string curText;                      // the build buffer, as long as the full text
};

}  // namespace tovanest
