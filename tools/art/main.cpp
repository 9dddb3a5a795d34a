// np_artgen [PARAMS] [--outline DIR] [--aquarium NAMES] [--animals] --out DIR
//   PARAMS: draws the ball game's picture families from a few parameters
//           and the palette in src/assets/Palette.hpp.
//   --outline DIR: copies every drawn picture under DIR with its lettering
//           turned into glyph outlines.
//   --aquarium NAMES: draws the aquarium's fish, decorations and items, with
//           the names listed in NAMES.
//   --animals: draws the animals the children pick as their pictures.
#include <cstdio>
#include <exception>
#include <string>

#include "Animals.hpp"
#include "Aquarium.hpp"
#include "Families.hpp"
#include "Params.hpp"

int main(int argc, char** argv) {
    std::string params, outline, aquarium, out;
    bool animals = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--outline" && i + 1 < argc) outline = argv[++i];
        else if (a == "--aquarium" && i + 1 < argc) aquarium = argv[++i];
        else if (a == "--animals") animals = true;
        else if (params.empty() && a.rfind("--", 0) != 0) params = a;
        else {
            std::fprintf(stderr, "np_artgen: unexpected argument \"%s\"\n", a.c_str());
            return 2;
        }
    }
    if ((params.empty() && outline.empty() && aquarium.empty() && !animals) || out.empty()) {
        std::fprintf(stderr, "usage: np_artgen [PARAMS] [--outline DIR] [--aquarium NAMES] [--animals] --out DIR\n");
        return 2;
    }
    try {
        if (!params.empty()) art::writeBallFamilies(art::Params::load(params), out);
        if (!outline.empty()) art::writeOutlinedPictures(outline, out);
        if (!aquarium.empty()) art::writeAquariumFamilies(aquarium, out);
        if (animals) art::writeAnimalFamily(out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "np_artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
