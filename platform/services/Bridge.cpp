#include "platform/services/Bridge.h"

#include <exception>
#include <functional>
#include <memory>

#include "platform/device/Log.h"
#include "platform/json/Document.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/BridgeMessageReceiver.h"
#include "platform/services/JavaClass.h"
#include "platform/services/JavaException.h"
#include "platform/services/ServiceState.h"

namespace platform::bridge {

namespace {

// className() returns a reference, so the null object needs a string that outlives the call.
const std::string kNoName;

void record(std::string kind, const std::string& className, const std::string& member, const JavaArgs& args) {
    ServiceState::current().javaCalls.push_back(JavaCall{std::move(kind), className, member, args});
}

const JavaClassDefinition& findClass(const std::string& className) {
    auto& classes = ServiceState::current().javaClasses;
    auto it = classes.find(className);
    if (it == classes.end()) throw JavaException("java.lang.ClassNotFoundException: " + className);
    return it->second;
}

// An entry holding an empty std::function counts as missing. `what` completes the error name:
// "Method" gives java.lang.NoSuchMethodError.
template <class Map>
auto findMember(const Map& members, const std::string& className, const std::string& member, const char* what) {
    auto it = members.find(member);
    if (it == members.end() || !it->second) {
        throw JavaException(std::string("java.lang.NoSuch") + what + "Error: no " + member + " in class " + className);
    }
    return it->second;  // a copy: the call may register classes
}

// Called before record, so a call on a null object throws without a log entry. It also guards the
// callers' dereference of instance().
void requireObject(const JavaObject& self, const std::string& member) {
    if (self.isNull()) throw JavaException("java.lang.NullPointerException: " + member + " on a null object");
}

void deliver(const std::string& objectName, const std::string& method, const std::string& text) {
    Runtime* runtime = Runtime::tryCurrent();
    // The name is looked up at delivery, not when the message was sent, so an object created in
    // between can still receive it.
    SceneObject* object = runtime ? runtime->scene().find(objectName) : nullptr;
    if (!object) {
        Log::warning("Bridge message " + method + ": no active object named '" + objectName + "'");
        return;
    }
    // Receivers are gathered before any is called, so a handler that adds or destroys components
    // cannot disturb the walk over components(). A component added by a handler does not get this
    // message.
    std::vector<Ref<Component>> receivers;
    for (const auto& component : object->components()) {
        // BridgeMessageReceiver is a separate base class, so only a dynamic_cast can tell whether
        // a component also derives from it.
        if (!component->isDestroyed() && dynamic_cast<BridgeMessageReceiver*>(component.get())) {
            receivers.emplace_back(component.get());
        }
    }
    if (receivers.empty()) {
        Log::warning("Bridge message " + method + ": '" + object->path() + "' has no message receiver");
        return;
    }
    for (const auto& ref : receivers) {
        Component* component = ref.get();
        if (!component) continue;  // destroyed by an earlier receiver
        // Caught per receiver, so one that throws a std::exception is logged and the rest still
        // get the message.
        try {
            dynamic_cast<BridgeMessageReceiver*>(component)->onBridgeMessage(method, text);
        } catch (const std::exception& e) {
            Log::error("Bridge message " + method + " to '" + object->path() + "' failed: " + e.what());
        }
    }
}

}  // namespace

// The case numbers are positions in the JavaValue variant; reordering its types means changing
// this switch and the one in describe. A null JavaObject reports "null", just like an empty value.
std::string kindName(const JavaValue& value) {
    switch (value.index()) {
        case 0: return "null";
        case 1: return "int";
        case 2: return "long";
        case 3: return "float";
        case 4: return "boolean";
        case 5: return "String";
        default: return std::get<JavaObject>(value).isNull() ? "null" : "Object";
    }
}

std::string describe(const JavaValue& value) {
    switch (value.index()) {
        case 0: return "null";
        case 1: return std::to_string(std::get<int32_t>(value));
        case 2: return std::to_string(std::get<int64_t>(value)) + "L";
        case 3: return json::shortestFloat(std::get<float>(value)) + "f";
        case 4: return std::get<bool>(value) ? "true" : "false";
        // The text is quoted but not escaped, so quotes inside it appear as they are.
        case 5: return "\"" + std::get<std::string>(value) + "\"";
        default: {
            const JavaObject& object = std::get<JavaObject>(value);
            return object.isNull() ? "null" : "<" + object.className() + ">";
        }
    }
}

const std::string& JavaObject::className() const { return m_instance ? m_instance->className : kNoName; }

std::string JavaCall::text() const {
    std::string out = kind + " " + className;
    if (!member.empty()) out += "." + member;
    // Only calls get parentheses, even with no arguments; "get" and "getStatic" end at the member
    // name. A "call" of show on class C with 5 and true reads "call C.show(5, true)".
    if (kind == "new" || kind == "call" || kind == "callStatic") {
        out += "(";
        for (size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + describe(args[i]);
        out += ")";
    }
    return out;
}

namespace detail {

void requireClass(const std::string& className) { findClass(className); }

JavaValue getStatic(const std::string& className, const std::string& field) {
    record("getStatic", className, field, {});
    const auto& def = findClass(className);
    // findMember returns the function, and the trailing parentheses run it, so the field is
    // computed anew on each read.
    return findMember(def.staticFields, className, field, "Field")();
}

JavaValue callStatic(const std::string& className, const std::string& method, JavaArgs args) {
    record("callStatic", className, method, args);
    const auto& def = findClass(className);
    return findMember(def.staticMethods, className, method, "Method")(args);
}

std::shared_ptr<JavaInstance> construct(const std::string& className, JavaArgs args) {
    record("new", className, {}, args);
    const auto& def = findClass(className);
    // Copied, as in findMember, so that a constructor that registers classes cannot replace the
    // function while it runs.
    auto constructor = def.constructor;
    auto instance = std::make_shared<JavaInstance>(JavaInstance{className, {}});
    // The new object's state is empty until the constructor fills it. Without a constructor an
    // empty argument list is accepted and any argument is an error.
    if (constructor) {
        constructor(*instance, args);
    } else if (!args.empty()) {
        throw JavaException("java.lang.NoSuchMethodError: " + className + " has no constructor taking arguments");
    }
    return instance;
}

JavaValue callMethod(const JavaObject& self, const std::string& method, JavaArgs args) {
    requireObject(self, method);
    record("call", self.className(), method, args);
    const auto& def = findClass(self.className());
    return findMember(def.methods, self.className(), method, "Method")(*self.instance(), args);
}

JavaValue getField(const JavaObject& self, const std::string& field) {
    requireObject(self, field);
    record("get", self.className(), field, {});
    const auto& def = findClass(self.className());
    auto getter = def.fields.find(field);
    // A getter takes precedence over a stored value of the same name. A missing or empty getter
    // falls through to the object's state, where constructors and methods can keep plain fields.
    if (getter != def.fields.end() && getter->second) {
        auto fn = getter->second;
        return fn(*self.instance());
    }
    auto stored = self.instance()->state.find(field);
    if (stored != self.instance()->state.end()) return stored->second;
    throw JavaException("java.lang.NoSuchFieldError: no " + field + " in class " + self.className());
}

}  // namespace detail

void registerClass(JavaClassDefinition definition) {
    if (definition.name.empty()) {
        Log::error("Bridge: a stand-in class needs a name; it was not registered");
        return;
    }
    auto& classes = ServiceState::current().javaClasses;
    std::string name = definition.name;
    // A second definition of the same name replaces the first whole; their members are not merged.
    classes[name] = std::move(definition);
}

bool hasClass(const std::string& name) { return ServiceState::current().javaClasses.count(name) != 0; }

// This is the live log, which later calls extend and clearCalls empties; copy it to keep a
// snapshot.
const std::vector<JavaCall>& calls() { return ServiceState::current().javaCalls; }

std::vector<std::string> callTexts() {
    std::vector<std::string> out;
    for (const auto& call : calls()) out.push_back(call.text());
    return out;
}

void clearCalls() { ServiceState::current().javaCalls.clear(); }

// Only stores the replies under the call's name; nothing is sent here.
void answerNativeAds(const std::string& call, std::vector<BridgeMessage> replies) {
    ServiceState::current().nativeAdsAnswers[call] = std::move(replies);
}

void clearNativeAdsAnswers() { ServiceState::current().nativeAdsAnswers.clear(); }

void setActivityAvailable(bool available) { ServiceState::current().activityAvailable = available; }

void sendMessage(const std::string& objectName, const std::string& method, const std::string& text) {
    Runtime* runtime = Runtime::tryCurrent();
    // Without a runtime there is no queue, so the message is lost rather than kept for a later
    // one.
    if (!runtime) {
        Log::warning("Bridge message " + method + " for '" + objectName + "' dropped: no runtime is running");
        return;
    }
    // The strings are captured by value because the task runs after this function, and perhaps its
    // caller, has returned.
    runtime->postToMainThread([objectName, method, text] { deliver(objectName, method, text); });
}

}  // namespace platform::bridge
