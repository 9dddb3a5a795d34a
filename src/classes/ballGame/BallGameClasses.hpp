#pragma once
// The ball game's one entry for the app: its screen, driver and stages, and
// what it relies on in the asset library.
#include "classes/GameRegistry.hpp"

namespace classes::ballGame {

void registerGame(GameRegistry& games);

} // namespace classes::ballGame
