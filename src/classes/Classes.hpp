#pragma once
// Registers the game's classes with the library under their asset names.
#include <vector>

#include "assets/Contract.hpp"
#include "runtime/Library.hpp"

namespace classes {

void registerClasses(rt::Library& lib);
// Everything the game's code relies on in the asset library.
std::vector<assets::Need> assetNeeds();

} // namespace classes
