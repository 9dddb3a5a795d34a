#pragma once
// The app's registration list: the shell's and home menu's own classes and
// needs, then one line a game (each game's registerGame is defined in its
// own folder, src/classes/<game>/).
#include "classes/GameRegistry.hpp"

namespace classes {

void registerClasses(GameRegistry& games);
// What the shell itself relies on in the asset library.
std::vector<assets::Need> shellAssetNeeds();

namespace ballGame {
void registerGame(GameRegistry& games);
}
namespace testGame {
void registerGame(GameRegistry& games);
}
namespace waterGame {
void registerGame(GameRegistry& games);
}
// The parents' view, behind the grown-ups' gate.
namespace parents {
void registerGame(GameRegistry& games);
}

} // namespace classes
