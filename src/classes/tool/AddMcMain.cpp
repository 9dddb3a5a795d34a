/*
 * Cuts both coordinates before handing over to AddClipMain: 12.9 becomes 12 and -12.9 becomes -12.
 */
#include "classes/tool/AddMcMain.hpp"

#include <cmath>

#include "classes/tool/AddClipMain.hpp"

namespace classes::tool {

std::shared_ptr<rt::MovieClip> AddMcMain::onAddMc(rt::Container& parent, const std::string& name, double x, double y) {
    return AddClipMain::sceneLoadHandler(parent, name, std::trunc(x), std::trunc(y));
}

} // namespace classes::tool
