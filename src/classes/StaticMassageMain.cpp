#include "classes/StaticMassageMain.hpp"

namespace classes {

static std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

const std::vector<int> StaticMassageMain::KINDS_BTN1_FRAME_ARRAY = range(1, 13);
const std::vector<int> StaticMassageMain::KINDS_BTN1_SELL_ARRAY = {5, 6, 5, 6, 8, 8, 6, 6, 5, 7, 5, 9, 8};
const std::vector<int> StaticMassageMain::KINDS_BTN2_FRAME_ARRAY = {14};
const std::vector<int> StaticMassageMain::KINDS_BTN2_SELL_ARRAY = {2};
const std::vector<int> StaticMassageMain::KINDS_BTN3_FRAME_ARRAY = range(15, 23);
const std::vector<int> StaticMassageMain::KINDS_BTN3_SELL_ARRAY = {30, 20, 5, 25, 50, 20, 20, 15, 10};
// Frame 24 belongs to no tab.
const std::vector<int> StaticMassageMain::KINDS_BTN4_FRAME_ARRAY = range(25, 38);
const std::vector<int> StaticMassageMain::KINDS_BTN4_SELL_ARRAY = {3, 3, 3, 9, 9, 9, 9, 9, 10, 1, 4, 2, 50, 50};


} // namespace classes
