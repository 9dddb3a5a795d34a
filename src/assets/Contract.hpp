#pragma once
// What the game relies on in the asset library, declared next to the code
// that relies on it, and the check that finds every gap:
//
//   std::vector<assets::Need> LobbyMain::assetNeeds() {
//       using assets::Need;
//       return {Need::child("classes.LobbyMain", "start_btn1").frames(8).atLeast(),
//               Need::child("classes.LobbyMain", "aboutOus_mc/back_btn"),
//               Need::sound("clickSound")};
//   }
//
// checkNeeds(neededBy("LobbyMain", LobbyMain::assetNeeds()), lib, audio)
// gives one line per gap, e.g.
//   classes.LobbyMain: no child "start_btn3" on frame 1 (needed by LobbyMain)
#include <string>
#include <vector>

#include "runtime/Library.hpp"

namespace rt {
class Audio;
}

namespace assets {

struct Need {
    enum class Kind { Asset, Child, Sound, Font };
    enum class At { Frame, Label, LastFrame, Any };
    enum class Is { Anything, Clip, Text, Picture };

    Kind kind = Kind::Asset;
    std::string name;      // the asset, sound or font family
    std::string path;      // for a child: instance names separated by '/'
    At at = At::Frame;     // where the child is looked for in the asset
    int atFrame = 1;
    std::string atLabel;
    int frameCount = 0;    // > 0: the frames the asset or child must have
    bool frameCountAtLeast = false;
    std::vector<std::string> labels; // labels the asset or child must have
    Is is = Is::Anything;
    bool classLinked = false; // the game registers a class for this clip
    int playFrom = 0, playTo = 0; // playFrom > 0: played from it, the clip comes to playTo (0: its last frame)
    std::string who;          // the code that relies on it

    static Need asset(std::string name);
    // A child of `asset` along `path`, looked up on frame 1 unless told
    // otherwise; deeper levels on the frame each child starts on, or on the
    // frame the path gives that level: "queMc@3/up_mc4" is `up_mc4` on
    // frame 3 of `queMc` ("queMc@getBtn/..." by label).
    static Need child(std::string asset, std::string path);
    static Need sound(std::string name);
    static Need font(std::string family);

    Need onFrame(int f) const;
    Need onLabel(std::string label) const;
    Need onLastFrame() const;
    Need anyFrame() const;
    Need frames(int n) const; // exactly n ...
    Need atLeast() const;     // ... or, after this, n or more
    Need label(std::string l) const;
    Need clip() const;
    Need textField() const;
    Need picture() const;
    Need linkedClass() const;
    // Played from frame `from`, the clip reaches frame `to` (0: its last
    // frame), wrapping past its end, before any frame action stops or
    // removes it: what a wait for that frame relies on.
    Need playsThrough(int from, int to = 0) const;
    Need by(std::string w) const;
};

// Sets `who` on every need that does not name one yet.
std::vector<Need> neededBy(const std::string& who, std::vector<Need> needs);

// Every sound the library's frame actions start, as needs.
std::vector<Need> librarySoundNeeds(const rt::Library& lib);

// Every font family the library's text fields use, as needs.
std::vector<Need> libraryFontNeeds(const rt::Library& lib);

// One readable line per gap; empty when the library holds everything.
// Sound needs are gaps when `audio` is null.
std::vector<std::string> checkNeeds(const std::vector<Need>& needs, const rt::Library& lib, const rt::Audio* audio = nullptr);

// True when a font family of that name is installed (case does not matter).
bool fontInstalled(const std::string& family);

} // namespace assets
