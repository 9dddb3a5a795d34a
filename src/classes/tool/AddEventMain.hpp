/*
 * Forwards to a dispatcher's on and off and keeps no record itself, so a detach must repeat the
 * type, owner and method of its attach.
 */
#pragma once
#include <string>

#include "runtime/Event.hpp"

namespace classes::tool {

// Attaches and detaches listeners in pairs.
class AddEventMain {
public:
    template <class O>
    void onAdd(rt::EventDispatcher& obj, const std::string& type, O* owner, void (O::*fn)(rt::Event*)) {
        obj.on(type, owner, fn);
    }
    template <class O>
    void onDele(rt::EventDispatcher& obj, const std::string& type, O* owner, void (O::*fn)(rt::Event*)) {
        obj.off(type, owner, fn);
    }
};

} // namespace classes::tool
