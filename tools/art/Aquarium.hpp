#pragma once
#include <string>

namespace art {

// The aquarium's families: the 13 fish (alive and dead), fish food, the nine
// decorations, the 14 further items, their names (from namesFile: `number
// name` lines), and the clips that show them by item picture number. Writes
// DIR/pictures/aqua/... and DIR/clips/aquarium.clip.
void writeAquariumFamilies(const std::string& namesFile, const std::string& outDir);

} // namespace art
