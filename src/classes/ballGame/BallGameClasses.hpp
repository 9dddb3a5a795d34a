#pragma once
// The ball game's one entry for the shell: its screen's driver and stages,
// and what it relies on in the asset library.
#include <vector>

#include "assets/Contract.hpp"
#include "runtime/Library.hpp"

namespace classes::ballGame {

void registerBallGame(rt::Library& lib);
std::vector<assets::Need> assetNeeds();

} // namespace classes::ballGame
