#pragma once
// The asset library: finds the cooked asset folder, reads every clip and
// picture in it, checks that they fit together and registers them.
#include <filesystem>
#include <string>
#include <vector>

#include "assets/AssetError.hpp"
#include "assets/ClipFormat.hpp"
#include "assets/Svg.hpp"
#include "runtime/Library.hpp"

namespace rt {
class Audio;
}

namespace assets {

namespace fs = std::filesystem;

struct PictureSource {
    std::string name;
    fs::path file;   // what the renderer reads
    SourcePos pos;   // where it was declared (the index line, or the file itself)
    SvgInfo info;
    std::string cooked; // read from sources: the cooked SVG text
};

// Everything read from a folder, before it goes into a library.
struct AssetSet {
    std::vector<ClipSource> clips;
    std::vector<PictureSource> pictures;
    std::vector<std::string> damagedPictures; // reported already; placing them is no further problem
    std::vector<fs::path> clipFiles;          // read from sources: every clip file, in order
};

// The cooked folder's index, next to the cooked clips and pictures.
inline constexpr const char* kIndexFile = "library.txt";
inline constexpr const char* kIndexHeader = "numberpond-assets 1";

// Reads a cooked folder (with library.txt) or, failing that, a source folder
// (clips/**/*.clip and pictures/**/*.svg). Problems go to `problems`.
AssetSet readAssetFolder(const fs::path& dir, Problems& problems);

// Reads the clips/ and pictures/ of one source root into `set`. Pictures are
// checked and measured, not cooked.
void readSourceRoot(const fs::path& root, AssetSet& set, Problems& problems);

// Checks across the whole set: unique names, every placed asset exists,
// start frames exist, no clip holds itself.
void checkAssetSet(const AssetSet& set, Problems& problems);

void addToLibrary(const AssetSet& set, rt::Library& lib);

struct LoadReport {
    fs::path dir;
    size_t clips = 0, pictures = 0, sounds = 0;
    bool soundsLoaded = false; // the folder had sounds/ and they went into the audio
};

// Reads, checks and registers everything in `dir`, and the sounds of
// `dir`/sounds when `audio` is given and the folder has them (a folder
// without sounds leaves the audio as it was; the contract check names any
// sound the game misses). Throws AssetError naming every problem (file,
// line, clip, field); then nothing is registered.
LoadReport loadAssets(const fs::path& dir, rt::Library& lib, rt::Audio* audio = nullptr);

// Where the asset folder is, in this order: `explicitDir` when not empty,
// `--assets DIR` (or `--assets=DIR`) in `args`, the environment variable
// NUMBERPOND_ASSETS, the folder "assets" next to the executable, else the
// installed one at ../share/games/numberpond/assets from the executable. Throws
// AssetError when the folder chosen does not exist, saying how it was chosen.
fs::path findAssetDir(const std::string& explicitDir = "", const std::vector<std::string>& args = {});

// The folder of the running executable.
fs::path executableDir();

} // namespace assets
