#pragma once
// The app's fixed numbers and tables. Nothing changes them at run time.
#include <array>
#include <string>
#include <vector>

namespace classes {

class StaticMassageMain {
public:
    static constexpr int SPEED_TIME = 1000; // ms, the play clock's interval
    static constexpr std::array<int, 4> BALL_BTN_FRAME = {1, 3, 5, 7};
    static constexpr int TEST_GAME_GETGOLDSECOND = 120;
    static constexpr int TEST_GAME_LOSESECOND = 30;
    static constexpr int HUNGRY_TIME = 180;
    static constexpr int FISHKINDS_NUM = 13;
    static constexpr int FISHMAX_NUM = 10;
    static constexpr int GOODSMAX_NUM = 10;
    static constexpr int BOSSOUT_TIME1 = 180;
    static constexpr int BOSSOUT_TIME2 = 60;
    static constexpr int BOSS_LIFE = 50;
    static constexpr int EATFISH_TIME = 10;

    // The shop's items, pictures and prices: waterGame/AquariumItems.hpp.
};

} // namespace classes
