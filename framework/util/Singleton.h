#pragma once

#include <stdexcept>

namespace tovanest {

// What a second construction of a singleton throws, unless the class names its own text.
inline constexpr char kDuplicateSingleton[] = "重复的单例!";

// The one live object of a manager class T, which derives from Singleton<T>. Constructing a
// second T while one lives throws std::logic_error(Message) and leaves the first in place; a T
// that is destroyed while it is the instance clears it. The class names the pointer the way its
// callers know it (some say Instance, some instance):
//
//   class FlowManager : public Singleton<FlowManager> {
//   public:
//       static inline FlowManager*& Instance = s_instance;
//   };
//
// Callers may set the pointer themselves (tests stand a fake in); the destructor only clears
// what still points at the object being destroyed. Copies never become the instance.
template<class T, const char* Message = kDuplicateSingleton>
class Singleton {
protected:
    Singleton() {
        if (s_instance != nullptr) throw std::logic_error(Message);
        s_instance = static_cast<T*>(this);
    }
    Singleton(const Singleton&) noexcept {}
    Singleton& operator=(const Singleton&) noexcept { return *this; }
    ~Singleton() {
        if (s_instance == static_cast<T*>(this)) s_instance = nullptr;
    }

    // The pointer itself; the class binds its own name to it.
    static inline T* s_instance = nullptr;
};

}  // namespace tovanest
