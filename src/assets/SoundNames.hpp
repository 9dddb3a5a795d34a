#pragma once
// Every sound name the game asks for. Some are built by the game from fixed
// parts ("queSound1-" and a frame, a number and "sound"); this list spells
// out each one they can make. The cooked asset folder has a file for each.
#include <array>
#include <string_view>

namespace assets {

inline constexpr std::array kGameSoundNames = {
    // Background music.
    std::string_view{"BgSound_LOBBY"}, // home menu, ball game, test game
    std::string_view{"BgSound_W"},     // aquarium
    std::string_view{"BgSound_REST"},  // the resting screen, the day's play over

    // Effects.
    std::string_view{"clickSound"},     // buttons everywhere
    std::string_view{"clickSound1"},    // test game: picking a card or number
    std::string_view{"clickSound2"},    // test game: intro and result buttons
    std::string_view{"clickSound3"},    // aquarium: answering the delete window
    std::string_view{"getRW"},          // test game: a verdict, the right one
    std::string_view{"wrongSound"},     // test game: a wrong verdict
    std::string_view{"buySound"},       // aquarium: a purchase, a coin collected
    std::string_view{"addGoodsSound"},  // aquarium: using an owned item, a coin dropped
    std::string_view{"deleGoodsSound"}, // aquarium: the delete window opens
    std::string_view{"sparkleSound"},   // aquarium: a shining treasure tapped
    std::string_view{"hitBossSound"},   // aquarium: tapping the boss fish
    std::string_view{"killBossSound"},  // aquarium: the boss fish is beaten
    std::string_view{"killFishSound"},  // aquarium: the boss takes a fish
    std::string_view{"winSound"},       // the ball game's win screen and the test game's results

    // Home menu instructions.
    std::string_view{"startSound2"}, // colour picker
    std::string_view{"startSound3"}, // shape picker

    // Ball game: questions, second-try prompts and answer lead-ins per stage.
    std::string_view{"queSound1-1"},
    std::string_view{"queSound1-2"},
    std::string_view{"wrongSound1"},
    std::string_view{"doSound3-1"},
    std::string_view{"queSound2"},
    std::string_view{"wrongSound2"},
    std::string_view{"doSound2"},
    std::string_view{"queSound3-1"},
    std::string_view{"queSound3-2"},
    std::string_view{"wrongSound3"},
    std::string_view{"queSound4"},
    std::string_view{"doSound4-2"},
    std::string_view{"queSound5-1"},
    std::string_view{"queSound5-2"},

    // Praise: "right" and a digit 1 to 4.
    std::string_view{"right1"},
    std::string_view{"right2"},
    std::string_view{"right3"},
    std::string_view{"right4"},

    // Praise on the win screen and the test game's results.
    std::string_view{"ballWinSound"},
    std::string_view{"testWinSound"},

    // The aquarium: each window's words, the boss fish's arrival.
    std::string_view{"lissGoldSound"},
    std::string_view{"noFoodSound"},
    std::string_view{"needBuySound"},
    std::string_view{"fishMasSound"},
    std::string_view{"goodsMasSound"},
    std::string_view{"deleBuyMcSound"},
    std::string_view{"bossSound"},

    // Number words: 1 to 20 followed by "sound", one word each.
    std::string_view{"1sound"},
    std::string_view{"2sound"},
    std::string_view{"3sound"},
    std::string_view{"4sound"},
    std::string_view{"5sound"},
    std::string_view{"6sound"},
    std::string_view{"7sound"},
    std::string_view{"8sound"},
    std::string_view{"9sound"},
    std::string_view{"10sound"},
    std::string_view{"11sound"},
    std::string_view{"12sound"},
    std::string_view{"13sound"},
    std::string_view{"14sound"},
    std::string_view{"15sound"},
    std::string_view{"16sound"},
    std::string_view{"17sound"},
    std::string_view{"18sound"},
    std::string_view{"19sound"},
    std::string_view{"20sound"},

    // Test game instructions.
    std::string_view{"testGameSound1"},
    std::string_view{"testGameSound2-1"},
    std::string_view{"testGameSound2-2"},
    std::string_view{"testGameSound3"},
    std::string_view{"testGameSound4-1"},
    std::string_view{"testGameSound4-2"},

    // The grown-ups' gate, shut after wrong tries.
    std::string_view{"gateSound"},
    // The resting screen's one line.
    std::string_view{"restSound"},
    // Who plays: the children's pictures.
    std::string_view{"pickSound"},
};

} // namespace assets
