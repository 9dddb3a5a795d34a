#include <gtest/gtest.h>

#include "assets/AssetLibrary.hpp"
#include "assets/Contract.hpp"
#include "assets/SoundLoader.hpp"
#include "classes/Classes.hpp"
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
    classes::registerClasses(rt.library());
    auto needs = classes::assetNeeds();
    auto fonts = assets::libraryFontNeeds(rt.library());
    needs.insert(needs.end(), fonts.begin(), fonts.end());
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
    classes::registerClasses(rt.library());
    // The games' screens there are empty stand-ins driven by fixture drivers;
    // only what the shell and home menu need must be in them.
    std::vector<assets::Need> shell;
    for (auto& n : classes::assetNeeds())
        if (n.who == "Main" || n.who == "LobbyMain") shell.push_back(n);
    auto gaps = assets::checkNeeds(shell, rt.library(), audio.get());
    EXPECT_TRUE(gaps.empty()) << lines(gaps);
}

} // namespace
