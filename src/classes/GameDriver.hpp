#pragma once
// The shell reaches a game screen only through its registered asset name and
// these operations of its driver; each game registers its driver here.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "runtime/MovieClip.hpp"

namespace classes {

class Main;

class GameDriver : public rt::Owner {
public:
    ~GameDriver() override = default;
    virtual void stopGame() {}
    virtual void startGame() {}
    virtual void onDeleEvent() {}
    virtual void onGetBackLobby() {}
};

class ScreenRegistry {
public:
    using Factory = std::function<std::unique_ptr<GameDriver>(Main&, std::shared_ptr<rt::MovieClip>)>;
    static void add(const std::string& screenAsset, Factory f) { map()[screenAsset] = std::move(f); }
    static void remove(const std::string& screenAsset) { map().erase(screenAsset); }
    static const Factory* find(const std::string& screenAsset) {
        auto it = map().find(screenAsset);
        return it == map().end() ? nullptr : &it->second;
    }

private:
    static std::map<std::string, Factory>& map() {
        static std::map<std::string, Factory> m;
        return m;
    }
};

} // namespace classes
