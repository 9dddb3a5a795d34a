/*
 * Makes a clip from the runtime's library by asset name, adds it to the parent, then positions it
 * and returns it.
 */
#include "classes/tool/AddClipMain.hpp"

#include "runtime/Runtime.hpp"

namespace classes::tool {

std::shared_ptr<rt::MovieClip> AddClipMain::sceneLoadHandler(rt::Container& parent, const std::string& name, double x,
                                                             double y) {
    auto mc = rt::Runtime::current().library().createAs<rt::MovieClip>(name);
    parent.addChild(mc);
    mc->x = x;
    mc->y = y;
    return mc;
}

} // namespace classes::tool
