#include <gtest/gtest.h>

#include "assets/AssetLibrary.hpp"
#include "assets/Contract.hpp"
#include "assets/SoundLoader.hpp"
#include "classes/Classes.hpp"
#include "classes/GameRegistry.hpp"
#include "runtime/headless/HeadlessAudio.hpp"

namespace {

std::string lines(const std::vector<std::string>& v) {
    std::string s;
    for (auto& l : v) s += "\n  " + l;
    return s;
}

// Everything the game's code names, against the cooked library it ships with.
TEST(Contract, TheShippedLibraryHoldsEverythingTheGameNames) {
    rt::Runtime rt;
    auto audio = rt::HeadlessAudio::install(rt);
    assets::loadAssets(NP_ASSET_DIR, rt.library(), audio.get());
    classes::GameRegistry games(rt.library());
    classes::registerClasses(games);
    auto needs = games.needs();
    for (auto& more : {assets::libraryFontNeeds(rt.library()), assets::librarySoundNeeds(rt.library())})
        needs.insert(needs.end(), more.begin(), more.end());
    auto gaps = assets::checkNeeds(needs, rt.library(), audio.get());
    EXPECT_TRUE(gaps.empty()) << lines(gaps);
}

// The shell's stand-in screens must keep to the same contract, or the shell
// tests would prove nothing about the real screens.
TEST(Contract, TheShellStandInsKeepToIt) {
    rt::Runtime rt;
    auto audio = rt::HeadlessAudio::install(rt);
    assets::loadAssets(NP_TEST_DATA "/shell", rt.library(), nullptr);
    assets::loadSounds(*audio, NP_ASSET_DIR);
    classes::GameRegistry games(rt.library());
    classes::registerClasses(games);
    auto needs = games.needsOf("Main");
    auto lobby = games.needsOf("LobbyMain");
    needs.insert(needs.end(), lobby.begin(), lobby.end());
    auto gaps = assets::checkNeeds(needs, rt.library(), audio.get());
    EXPECT_TRUE(gaps.empty()) << lines(gaps);
}

// A game registers what its code relies on; an empty list is a game that
// forgot it.
TEST(Contract, EveryRegisteredGameListsItsNeeds) {
    rt::Runtime rt;
    classes::GameRegistry games(rt.library());
    classes::registerClasses(games);
    for (auto& g : games.gameNames()) EXPECT_GT(games.needsOf(g).size(), 1u) << g;
}

} // namespace
