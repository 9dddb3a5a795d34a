/*
 * Empties a container from its last child back, stopping clips and clearing nested containers
 * before removing them; a false flag leaves everything in place.
 */
#include "classes/tool/ClearAllMcMain.hpp"

#include "runtime/MovieClip.hpp"

namespace classes::tool {

void ClearAllMcMain::onClearAllMc(rt::Container& container, bool flag) {
    if (!flag) return;
    while (container.numChildren() > 0) {
        rt::ObjPtr child = container.childAt(container.numChildren() - 1);
        if (auto* c = dynamic_cast<rt::Container*>(child.get())) {
            if (auto* mc = dynamic_cast<rt::MovieClip*>(c)) mc->stop();
            onClearAllMc(*c, true);
        }
        container.removeChild(child.get());
    }
}

} // namespace classes::tool
