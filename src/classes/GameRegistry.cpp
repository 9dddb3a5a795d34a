/*
 * Keeps two records under one name: the game screen in a map, and its asset needs in a list.
 * addGame fills both and removeGame clears both, so needs() reports a game only while it is
 * registered. Code without a screen uses addNeeds alone.
 */
#include "classes/GameRegistry.hpp"

#include <stdexcept>

namespace classes {

void GameRegistry::addGame(const std::string& screenAsset, GameScreen screen, std::vector<assets::Need> needs) {
    // Thrown before anything is stored, so a refused call leaves an earlier registration as it
    // was.
    if (!screen.makeDriver) throw std::invalid_argument("game \"" + screenAsset + "\" is registered without a driver");
    games_[screenAsset] = std::move(screen);
    // The screen itself is always needed, so a game that forgets its list
    // still fails the check when its asset is missing.
    needs.insert(needs.begin(), assets::Need::asset(screenAsset).clip());
    addNeeds(screenAsset, std::move(needs));
}

void GameRegistry::removeGame(const std::string& screenAsset) {
    games_.erase(screenAsset);
    std::erase_if(needs_, [&](const auto& n) { return n.first == screenAsset; });
}

void GameRegistry::addNeeds(const std::string& who, std::vector<assets::Need> needs) {
    for (auto& [w, n] : needs_)
        if (w == who) {
            // Replaced in place, so registering a name twice neither doubles its needs nor changes
            // their order.
            n = assets::neededBy(who, std::move(needs));
            return;
        }
    needs_.push_back({who, assets::neededBy(who, std::move(needs))});
}

const GameScreen* GameRegistry::game(const std::string& screenAsset) const {
    auto it = games_.find(screenAsset);
    // The pointer is into the map: it lasts until removeGame erases that name.
    return it == games_.end() ? nullptr : &it->second;
}

std::vector<std::string> GameRegistry::gameNames() const {
    std::vector<std::string> v;
    for (auto& [n, g] : games_) v.push_back(n);
    return v;
}

std::vector<assets::Need> GameRegistry::needs() const {
    std::vector<assets::Need> all;
    for (auto& [w, n] : needs_) all.insert(all.end(), n.begin(), n.end());
    return all;
}

std::vector<assets::Need> GameRegistry::needsOf(const std::string& who) const {
    for (auto& [w, n] : needs_)
        if (w == who) return n;
    return {};
}

} // namespace classes
