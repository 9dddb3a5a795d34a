// The quizzes of a real run, in order. Each quiz's engineer adds its case.
#include "classes/testGame/Game.hpp"
#include "classes/testGame/Game2.hpp"
#include "classes/testGame/Game3.hpp"
#include "classes/testGame/Game4.hpp"
#include "classes/testGame/TestGameMain.hpp"

namespace classes::testGame {

TestGameMain::QuizFactory TestGameMain::defaultQuizzes() {
    return [](int test, TestGameMain& driver) -> std::unique_ptr<InterfaceMain> {
        switch (test) {
        case 1: return std::make_unique<Game>(driver);
        case 2: return std::make_unique<Game2>(driver);
        case 3: return std::make_unique<Game3>(driver);
        case 4: return std::make_unique<Game4>(driver);
        default: return nullptr;
        }
    };
}

} // namespace classes::testGame
