#pragma once
#include <string>

namespace art {

// The animals a child picks as their own picture, and the clip showing
// them by number (child.face), into outDir/pictures/child and outDir/clips.
void writeAnimalFamily(const std::string& outDir);

} // namespace art
