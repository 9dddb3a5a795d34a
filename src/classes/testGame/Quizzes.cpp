#include "classes/testGame/Quizzes.hpp"

#include "classes/testGame/Game.hpp"
#include "classes/testGame/Game2.hpp"
#include "classes/testGame/Game3.hpp"
#include "classes/testGame/Game4.hpp"
#include "classes/testGame/TestGameMain.hpp"

namespace classes::testGame {

const std::vector<QuizRow>& quizzes() {
    static const std::vector<QuizRow> rows = {
        quizRow<Game>(2, 5),  // numbers joined to their groups
        quizRow<Game2>(3, 3), // the largest or the smallest card
        quizRow<Game3>(4, 3), // the numbers either side
        quizRow<Game4>(5, 2), // five numbers in order, up then down
    };
    return rows;
}

TestGameMain::QuizFactory TestGameMain::defaultQuizzes() {
    return [](int test, TestGameMain& driver) -> std::unique_ptr<InterfaceMain> {
        const auto& rows = quizzes();
        return test >= 1 && size_t(test) <= rows.size() ? rows[size_t(test - 1)].make(driver) : nullptr;
    };
}

} // namespace classes::testGame
