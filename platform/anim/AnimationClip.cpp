/*
 * Builds animation clips from JSON, edits their curves and events, and writes them back to JSON. A
 * bundle payload goes through parse to fromValue, which fills a clip through the same setters that
 * code uses and then settles its length. Text that is not JSON, or a root that is not an object,
 * yields no clip; smaller mistakes are logged and skipped so the rest still loads. Events stay
 * sorted by time, and toValue writes the layout that fromValue reads.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/bundles/Bundle.h"
#include "platform/bundles/BundleEntry.h"
#include "platform/bundles/Bundles.h"
#include "platform/device/Log.h"
#include "platform/json/Document.h"
#include "platform/json/Json.h"

namespace platform {

namespace {

constexpr AnimationWrapMode kModes[] = {AnimationWrapMode::Once, AnimationWrapMode::Loop,
                                        AnimationWrapMode::PingPong, AnimationWrapMode::ClampForever};

// Takes the last key as the latest, so it relies on the curve keeping its keys in time order. A
// curve without keys counts as 0.
float lastKeyTime(const AnimationCurve& curve) { return curve.keys().empty() ? 0.0f : curve.keys().back().time; }

std::string label(const std::string& name) { return "AnimationClip '" + name + "': "; }

}  // namespace

std::string_view AnimationClip::wrapModeName(AnimationWrapMode mode) {
    switch (mode) {
        case AnimationWrapMode::Once: return "Once";
        case AnimationWrapMode::Loop: return "Loop";
        case AnimationWrapMode::PingPong: return "PingPong";
        case AnimationWrapMode::ClampForever: return "ClampForever";
    }
    // Reached only by a value outside the enumeration, which is then written as "Once".
    return "Once";
}

void AnimationClip::setLength(float seconds) {
    // The finite test is separate because NaN would pass a plain comparison with 0. Zero is
    // accepted here, unlike for the frame rate.
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        Log::error(label(name()) + "length " + std::to_string(seconds) + " is not a non-negative number; kept " +
                   std::to_string(m_length));
        return;
    }
    m_length = seconds;
}

void AnimationClip::setFrameRate(float rate) {
    if (!std::isfinite(rate) || rate <= 0.0f) {
        Log::error(label(name()) + "frame rate " + std::to_string(rate) + " is not a positive number; kept " +
                   std::to_string(m_frameRate));
        return;
    }
    m_frameRate = rate;
}

void AnimationClip::setCurve(std::string path, std::string component, std::string property, AnimationCurve curve) {
    const float end = lastKeyTime(curve);
    // The length only grows: a curve ending at 3 raises a length of 2 to 3, but replacing it later
    // with a shorter curve leaves 3.
    if (end > m_length) m_length = end;
    for (AnimationCurveBinding& binding : m_curves) {
        // Path, component and property together identify a curve, compared with case. A match is
        // replaced where it stands, so the order of the curves does not change.
        if (binding.path == path && binding.component == component && binding.property == property) {
            binding.curve = std::move(curve);
            return;
        }
    }
    m_curves.push_back({std::move(path), std::move(component), std::move(property), std::move(curve)});
}

void AnimationClip::addEvent(AnimationEvent event) {
    // A NaN time would break the ordering that the binary search below depends on.
    if (!std::isfinite(event.time)) {
        Log::error(label(name()) + "event '" + event.functionName + "' has no finite time; not added");
        return;
    }
    // upper_bound places a new event after those with the same time, so two events at 0.5 keep the
    // order in which they were added.
    const auto at = std::upper_bound(m_events.begin(), m_events.end(), event.time,
                                     [](float t, const AnimationEvent& e) { return t < e.time; });
    m_events.insert(at, std::move(event));
}

std::unique_ptr<AnimationClip> AnimationClip::parse(std::string_view text, std::string name, std::string* error) {
    std::string why;
    auto document = json::parse(text, &why);
    if (!document) {
        if (error) *error = "not valid JSON: " + why;
        return nullptr;
    }
    return fromValue(*document, std::move(name), error);
}

std::unique_ptr<AnimationClip> AnimationClip::fromValue(const json::Value& document, std::string name,
                                                        std::string* error) {
    if (!document.is_object()) {
        if (error) *error = "a clip document is a JSON object";
        return nullptr;
    }
    // A name passed by the caller wins; the document's own name is only a fallback.
    if (name.empty()) name = json::getString(document, "name");
    auto clip = std::make_unique<AnimationClip>(name);
    const std::string where = label(name);

    if (auto it = document.find("frameRate"); it != document.end()) {
        float rate = 0.0f;
        // A value that is a number but not positive gets past this test and is refused by
        // setFrameRate, which logs it and keeps the clip's default.
        if (json::readInto(*it, rate))
            clip->setFrameRate(rate);
        else
            Log::error(where + "\"frameRate\" is not a number; 60 is used");
    }
    if (auto it = document.find("wrapMode"); it != document.end()) {
        AnimationWrapMode mode = AnimationWrapMode::Once;
        if (json::readInto(*it, mode))
            clip->setWrapMode(mode);
        else
            Log::error(where + "\"wrapMode\" is not Once, Loop, PingPong or ClampForever; Once is used");
    }

    float latest = 0.0f;
    if (auto it = document.find("curves"); it != document.end()) {
        if (!it->is_array()) {
            Log::error(where + "\"curves\" is not an array; the clip has no curves");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                const json::Value& entry = (*it)[i];
                const std::string at = where + "curve " + std::to_string(i) + ": ";
                if (!entry.is_object()) {
                    Log::error(at + "not an object; skipped");
                    continue;
                }
                const std::string property = json::getString(entry, "property");
                const std::string component = json::getString(entry, "component");
                if (property.empty() || component.empty()) {
                    Log::error(at + "no \"component\" or \"property\"; skipped");
                    continue;
                }
                AnimationCurve curve;
                // The curve's keys and wrap modes sit directly in the entry beside its path and
                // property, so the whole entry is handed to the curve reader.
                json::readInto(entry, curve);  // "keys", "preWrapMode", "postWrapMode"
                latest = std::max(latest, lastKeyTime(curve));
                clip->setCurve(json::getString(entry, "path"), component, property, std::move(curve));
            }
        }
    }

    if (auto it = document.find("events"); it != document.end()) {
        if (!it->is_array()) {
            Log::error(where + "\"events\" is not an array; the clip has no events");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                const json::Value& entry = (*it)[i];
                AnimationEvent event;
                // The order matters: entry["time"] on a const value needs an object that has the
                // key, which the earlier tests establish.
                if (!entry.is_object() || !entry.contains("time") || !json::readInto(entry, event) ||
                    !entry["time"].is_number()) {
                    Log::error(where + "event " + std::to_string(i) + " is not an object with a time; skipped");
                    continue;
                }
                latest = std::max(latest, event.time);
                clip->addEvent(std::move(event));
            }
        }
    }

    // Set after the curves and events are in, because setCurve raises the length. With a last key
    // at 2 and an event at 2.5 the length is 2.5, while an explicit "length" of 1 cuts the clip to
    // 1 although keys lie beyond it.
    clip->m_length = latest;
    if (auto it = document.find("length"); it != document.end()) {
        // The negative start value lies outside the accepted range, so it can never pass for a
        // length that was read.
        float length = -1.0f;
        if (json::readInto(*it, length) && length >= 0.0f)
            clip->m_length = length;
        else
            Log::error(where + "\"length\" is not a non-negative number; the latest key time is used");
    }
    return clip;
}

json::Value AnimationClip::toValue() const {
    json::Value doc = json::Value::object();
    doc["name"] = name();
    // Written out even when it equals the latest key time, so a clip that was cut short or
    // extended keeps its length when read again.
    doc["length"] = json::toValue(m_length);
    doc["frameRate"] = json::toValue(m_frameRate);
    doc["wrapMode"] = json::toValue(m_wrapMode);
    json::Value curves = json::Value::array();
    for (const AnimationCurveBinding& binding : m_curves) {
        json::Value entry = json::Value::object();
        entry["path"] = binding.path;
        entry["component"] = binding.component;
        entry["property"] = binding.property;
        const json::Value curve = json::toValue(binding.curve);
        // Flattens the curve's members into the entry, the form fromValue expects.
        for (auto it = curve.begin(); it != curve.end(); ++it) entry[it.key()] = it.value();
        curves.push_back(std::move(entry));
    }
    doc["curves"] = std::move(curves);
    json::Value events = json::Value::array();
    for (const AnimationEvent& event : m_events) events.push_back(json::toValue(event));
    doc["events"] = std::move(events);
    return doc;
}

void AnimationClip::registerAssetKind() {
    Bundles::registerAssetKind("clip", [](const AssetLoadContext& ctx) {
        std::vector<std::unique_ptr<Object>> out;
        std::string error;
        // The payload is parsed as JSON text under the name from the load context. On failure the
        // list stays empty, so the asset yields no object and the reason is logged with the bundle
        // and path.
        std::unique_ptr<AnimationClip> clip = parse(ctx.payload, ctx.name, &error);
        if (!clip) {
            Log::error("Bundle '" + ctx.bundle.name() + "': cannot read asset '" + ctx.entry.path + "': " + error);
            return out;
        }
        out.push_back(std::move(clip));
        return out;
    });
}

}  // namespace platform

namespace platform::json {

void Converter<AnimationWrapMode>::write(const AnimationWrapMode& mode, Value& out) {
    out = std::string(AnimationClip::wrapModeName(mode));
}

bool Converter<AnimationWrapMode>::read(const Value& in, AnimationWrapMode& mode) {
    // Text must match a mode name exactly, so "loop" is refused. On a refusal mode is left
    // untouched, which lets fromValue log the problem and leave the clip's mode alone.
    if (in.is_string()) {
        const std::string& text = in.get_ref<const std::string&>();
        for (AnimationWrapMode m : kModes) {
            if (AnimationClip::wrapModeName(m) == text) {
                mode = m;
                return true;
            }
        }
        return false;
    }
    int number = -1;
    // The range is checked before the cast, so a number such as 4 is refused rather than becoming
    // a mode that has no name.
    if (!detail::readInteger(in, number) || number < 0 || number > 3) return false;
    mode = static_cast<AnimationWrapMode>(number);
    return true;
}

}  // namespace platform::json
