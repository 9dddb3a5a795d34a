#include "classes/Classes.hpp"

#include "classes/LobbyMain.hpp"
#include "classes/addNum.hpp"

namespace classes {

void registerClasses(rt::Library& lib) {
    lib.addClass<LobbyMain>("classes.LobbyMain");
    lib.addClass<addNum>("addNum");
}

} // namespace classes
