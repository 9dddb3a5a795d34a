#pragma once
// Registers the game's classes with the library under their asset names.
#include "runtime/Library.hpp"

namespace classes {

void registerClasses(rt::Library& lib);

} // namespace classes
