#pragma once
// Test 4: five boxes to fill from five number buttons, first in ascending
// order, then, with a second row in the first's place, in descending order.
// The play clock stops when the second verdict shows; 10 gold a right row.
#include <memory>
#include <string>
#include <vector>

#include "assets/Contract.hpp"
#include "classes/testGame/QuizMain.hpp"

namespace classes::testGame {

class Game4 : public QuizMain {
public:
    explicit Game4(TestGameMain& driver) : QuizMain(driver) {}

    void onStartGame(std::shared_ptr<rt::MovieClip> screen) override;
    long long onGetGold() override { return 10 * (2 - (long long)(wrongNum > 2 ? 2 : wrongNum)); }

    static std::vector<assets::Need> assetNeeds();
    // The remote's rows (REMOTE_EVERYWHERE), in TestGameKeys.cpp.
    static constexpr const char* kFirstControl = "btn1";
    static FocusMap keyRows(TestGameMain& driver, int place);

    std::vector<int> numArr;              // the range, ascending
    std::vector<int> gameArr;             // the numbers on btn1-btn5
    std::vector<int> ansArr;              // the right first row
    std::vector<int> wrongArr;            // the right second row
    std::vector<int>* frameArr = nullptr; // the driver's picture frames, shuffled in place
    unsigned ansNum = 5;
    bool downBool = false;                  // the second half
    std::shared_ptr<rt::MovieClip> clickMc; // the selected number button

    void onBtnClickEvent(rt::Event* e);
    void onBoxClickEvent(rt::Event* e);
    void onClearClickEvent(rt::Event* e = nullptr);
    void onWordClickEvent(rt::Event* e = nullptr);
    void onSureClickEvent(rt::Event* e = nullptr);
    void onNextClickEvent(rt::Event* e = nullptr);

    bool rowFilled() const;
    bool rowRight() const;

protected:
    void onAddEvent(bool attach) override;

private:
    rt::MovieClip& box(bool second, int i) const;
    rt::MovieClip& btn(int i) const;
    rt::MovieClip& num(bool second, int i) const { return *box(second, i).childAs<rt::MovieClip>("num_mc"); }
    bool answering() const;
    std::string cue() const { return downBool ? "testGameSound4-2" : "testGameSound4-1"; }
    void onUnglowButtons();
    void onShowHalfNext();
};

} // namespace classes::testGame
