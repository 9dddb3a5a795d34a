#pragma once
// Drawing ahead in the window: the pictures of the screens the child can
// reach from where they are, drawn in the idle time between frames (the
// logo's three seconds, the pickers' spoken introductions), so that a
// screen's first frame finds them drawn. Nearest first; what the child left
// is evicted when the cache needs the room.
#include <string>
#include <vector>

#include "classes/Screen.hpp"
#include "classes/LobbyMain.hpp"
#include "classes/Main.hpp"
#include "runtime/Library.hpp"
#include "runtime/Renderer.hpp"

namespace app {

// The window's picture cache: what the frame shows, and this much more for
// what is drawn ahead and what the screen before left. Big flat pictures
// (backdrops, veils) are kept packed, a few hundred KB at any size, so the
// screens a tap reaches fit at 1920 x 1080 as at 1024 x 768. A screen's own
// pictures are never evicted while it shows them.
constexpr size_t WINDOW_CACHE_BEYOND_SHOWN = size_t(8) << 20;
inline void useWindowCacheBudget(rt::Renderer& r) { r.setCacheBudgetBeyondShown(WINDOW_CACHE_BEYOND_SHOWN); }

// Where the child is, as far as what comes next goes.
enum class Place { Logo, Home, ColourPicker, ShapePicker, Game };

inline Place placeOf(const classes::Main& shell) {
    if (shell.gameScreen()) return Place::Game;
    if (shell.home()) {
        if (shell.home()->_shapeMc) return Place::ShapePicker;
        if (shell.home()->_colorMc) return Place::ColourPicker;
        return Place::Home;
    }
    return Place::Logo;
}

// What may be on show next from where the child is, nearest first.
inline std::vector<classes::ShownSoon> shownNext(const classes::Main& shell, const rt::Library& lib) {
    std::vector<classes::ShownSoon> v;
    auto screen = [&](const std::string& asset, int frame = 1) { v.push_back({asset, frame}); };
    auto game = [&](const std::string& name) {
        if (!lib.has(name)) return;
        screen(name);
        if (const classes::GameScreen* g = shell.games().game(name); g && g->shownFirst)
            for (auto& s : g->shownFirst(shell)) v.push_back(std::move(s));
    };
    // The screens a tap leaves for come before the rest of the screen on
    // show (its other frames, its dialogs): what the screen shows is kept
    // anyway.
    switch (placeOf(shell)) {
    case Place::Logo:
        screen("LogoAnimationMc", 0);
        screen("classes.LobbyMain");
        screen("score");
        [[fallthrough]];
    case Place::Home:
        screen("colorMc");
        game("testGame");
        game("waterGame");
        screen("classes.LobbyMain", 0);
        screen("score", 0);
        break;
    case Place::ColourPicker:
        screen("shapeMc");
        screen("colorMc", 0);
        screen("classes.LobbyMain");
        break;
    case Place::ShapePicker:
        game("ballGame");
        screen("shapeMc", 0);
        screen("classes.LobbyMain");
        break;
    case Place::Game:
        // The game's frame on show first: a change's first frame may come a
        // tick after the tap that made it, and what was drawn ahead for it
        // must not make room for what comes after.
        if (auto g = shell.gameScreen()) {
            screen(g->assetName, g->currentFrame());
            if (g->currentFrame() == 1)
                if (const classes::GameScreen* gs = shell.games().game(g->assetName); gs && gs->shownFirst)
                    for (auto& s : gs->shownFirst(shell)) v.push_back(std::move(s));
        }
        if (shell.driver())
            for (auto& s : shell.driver()->shownSoon()) v.push_back(std::move(s));
        screen("classes.LobbyMain");
        screen("score");
        screen("minu");
        break;
    }
    return v;
}

// Queues what may be shown next anew whenever that changes.
class DrawAhead {
public:
    DrawAhead(rt::Renderer& renderer, const rt::Library& library) : r_(renderer), lib_(library) {}

    // Once a frame, before the tick.
    void update(const classes::Main& shell) {
        std::vector<classes::ShownSoon> next = shownNext(shell, lib_);
        if (next == queued_ && !first_) return;
        first_ = false;
        queued_ = std::move(next);
        r_.cancelPrepare();
        for (const auto& s : queued_) {
            if (!lib_.has(s.asset)) continue;
            r_.prepare(lib_, s.asset, s.scale, s.scale, s.frame);
            if (s.mirrored) r_.prepare(lib_, s.asset, -s.scale, s.scale, s.frame);
        }
    }

private:
    rt::Renderer& r_;
    const rt::Library& lib_;
    std::vector<classes::ShownSoon> queued_;
    bool first_ = true;
};

} // namespace app
