#pragma once
// The test game's quizzes in the order a run plays them. The driver walks
// this list: a run is as long as the list, the results follow the last
// quiz's frame. A new quiz is one file (its class) and one row in
// Quizzes.cpp (docs/game.md).
#include <functional>
#include <memory>
#include <vector>

#include "assets/Contract.hpp"
#include "classes/FocusMap.hpp"
#include "classes/testGame/InterfaceMain.hpp"

namespace classes::testGame {

class TestGameMain;

struct QuizRow {
    int frame = 0;     // the screen's frame it plays on
    int questions = 0; // its right answers: these less its wrong tries, at least 0
    std::function<std::unique_ptr<InterfaceMain>(TestGameMain&)> make;
    std::vector<assets::Need> needs;
    // With REMOTE_EVERYWHERE: where the focus starts on its frame (a path
    // under the screen), and its remote rows given its place in the run,
    // asked once as the screen is built, each holding only while it runs
    // and listens.
    std::string firstControl;
    std::function<FocusMap(TestGameMain&, int place)> keys;
};

// The row of quiz class Q: made from the driver, with Q::assetNeeds(),
// Q::kFirstControl and Q::keyRows(driver, place).
template <class Q> QuizRow quizRow(int frame, int questions) {
    return {frame, questions, [](TestGameMain& d) { return std::make_unique<Q>(d); }, Q::assetNeeds(), Q::kFirstControl,
            [](TestGameMain& d, int place) { return Q::keyRows(d, place); }};
}

// The run as it ships.
const std::vector<QuizRow>& quizzes();

} // namespace classes::testGame
