#pragma once
// The contract every quiz of the test game keeps with the driver.
#include <memory>

#include "runtime/MovieClip.hpp"

namespace classes::testGame {

class InterfaceMain : public rt::Owner {
public:
    ~InterfaceMain() override = default;
    // Sets the quiz up on the screen's current frame and begins it.
    virtual void onStartGame(std::shared_ptr<rt::MovieClip> screen) = 0;
    virtual void onStopGame() = 0;
    virtual void onPlayGame() = 0;
    // The quiz's gold so far.
    virtual long long onGetGold() = 0;

    unsigned wrongNum = 0; // wrong answers so far
};

} // namespace classes::testGame
