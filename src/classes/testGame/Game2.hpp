#pragma once
// Test 2: three questions of two or three cards; the child picks the card
// with the largest number (questions 1 and 3) or the smallest (question 2)
// and confirms with the sure button. 10 gold a right answer.
#include <memory>
#include <string>
#include <vector>

#include "assets/Contract.hpp"
#include "classes/testGame/QuizMain.hpp"

namespace classes::testGame {

class Game2 : public QuizMain {
public:
    explicit Game2(TestGameMain& driver) : QuizMain(driver) {}

    void onStartGame(std::shared_ptr<rt::MovieClip> screen) override;
    long long onGetGold() override { return 10 * (3 - (long long)(wrongNum > 3 ? 3 : wrongNum)); }

    static std::vector<assets::Need> assetNeeds();
    // The remote's rows (REMOTE_EVERYWHERE), in TestGameKeys.cpp.
    static constexpr const char* kFirstControl = "queMc/mc1";
    static FocusMap keyRows(TestGameMain& driver, int place);

    std::vector<int> gameArr = {2, 3, 3}; // cards in questions 1, 2, 3
    std::vector<int>* frameArr = nullptr; // the driver's picture frames, shuffled in place
    std::vector<int> numArr;              // the range, shuffled for every question
    unsigned ansNum = 0;                  // cards in this question
    std::vector<int> ansArr;              // the numbers shown, ascending
    int winNum = 0;                       // the number to pick
    std::shared_ptr<rt::MovieClip> clickMc; // the picked card

    void onCardClickEvent(rt::Event* e);
    void onWordClickEvent(rt::Event* e = nullptr);
    void onSureClickEvent(rt::Event* e = nullptr);
    void onNextClickEvent(rt::Event* e = nullptr);

protected:
    void onAddEvent(bool attach) override;

private:
    rt::MovieClip& card(unsigned i) const;
    void onSetQuestion();
    void onBeginQuestion();
    std::string cue() const;
    bool answering() const;
};

} // namespace classes::testGame
