#pragma once

#include <map>

namespace tovanest {

// The calls a stand-in object has had, for tests: one record of Counts per live object, kept
// beside the stand-in and never in its header. A record reads zero until its object is first
// called, and goes with its object (the stand-in's destructor forgets it), so a new object at a
// used address starts from zero. The records outlive every object, static ones included.
template<class Counts>
class StandInCalls {
public:
    static Counts& Of(const void* object) { return Records()[object]; }
    static void Forget(const void* object) { Records().erase(object); }

private:
    // Never destroyed: a static stand-in may still go after the program's other statics.
    static std::map<const void*, Counts>& Records() {
        static auto* records = new std::map<const void*, Counts>();
        return *records;
    }
};

}  // namespace tovanest
