#include "classes/Classes.hpp"

#include "classes/LobbyMain.hpp"
#include "classes/Main.hpp"
#include "classes/addNum.hpp"

namespace classes {

void registerClasses(rt::Library& lib) {
    lib.addClass<LobbyMain>("classes.LobbyMain");
    lib.addClass<addNum>("addNum");
}

} // namespace classes

namespace classes {

std::vector<assets::Need> assetNeeds() {
    std::vector<assets::Need> all;
    for (auto& part : {assets::neededBy("Main", Main::assetNeeds()), assets::neededBy("LobbyMain", LobbyMain::assetNeeds())})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace classes
