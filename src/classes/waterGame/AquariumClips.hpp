#pragma once
// Small reads and writes on the aquarium's clips, shared by its rooms.
#include <memory>
#include <string>

#include "runtime/MovieClip.hpp"
#include "runtime/TextField.hpp"

namespace classes::waterGame::clips {

// The digit that ends an instance name ("background_mc3" gives 3), or 0.
inline int lastDigit(const std::string& name) {
    return !name.empty() && name.back() >= '1' && name.back() <= '9' ? name.back() - '0' : 0;
}

inline void showChild(rt::Container& c, const char* n, bool v) {
    if (auto o = c.childByName(n)) o->visible = v;
}

inline rt::MovieClip* clipIn(rt::Container& c, const char* n) {
    return dynamic_cast<rt::MovieClip*>(c.childByName(n).get());
}

inline void setText(rt::Container& c, const char* n, const std::string& t) {
    if (auto* tf = dynamic_cast<rt::TextField*>(c.childByName(n).get())) tf->setText(t);
}

template <class T> std::shared_ptr<T> asShared(rt::DisplayObject* o) {
    return o ? std::dynamic_pointer_cast<T>(o->shared_from_this()) : nullptr;
}

// A whole-number field of a clip, or the fallback.
inline int intOf(rt::DisplayObject& o, const char* key, int fallback) {
    const rt::Json& v = o.field(key);
    return v.is_number_integer() ? v.get<int>() : fallback;
}

} // namespace classes::waterGame::clips
