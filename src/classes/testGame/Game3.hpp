#pragma once
// Test 3: three questions of three boxes; the middle box shows a number of
// the range and the child fills in the numbers just before and just after
// it from five number buttons, a sparkle marking each placement. 10 gold a
// right row.
#include <memory>
#include <vector>

#include "assets/Contract.hpp"
#include "classes/testGame/QuizMain.hpp"

namespace classes::testGame {

class Game3 : public QuizMain {
public:
    explicit Game3(TestGameMain& driver) : QuizMain(driver) {}

    void onStartGame(std::shared_ptr<rt::MovieClip> screen) override;
    long long onGetGold() override { return 10 * (3 - (long long)(wrongNum > 3 ? 3 : wrongNum)); }

    static std::vector<assets::Need> assetNeeds();
    // The remote's rows (REMOTE_EVERYWHERE), in TestGameKeys.cpp.
    static constexpr const char* kFirstControl = "btn1";
    static FocusMap keyRows(TestGameMain& driver, int place);

    std::vector<int> numArr;              // the range, ascending
    std::vector<int> btnArr;              // the numbers on btn1-btn5, shuffled for every question
    std::vector<int> getArr;              // middles still to ask, as indices into numArr
    std::vector<int>* frameArr = nullptr; // the driver's picture frames, shuffled in place
    unsigned ansNum = 3;
    std::shared_ptr<rt::MovieClip> clickMc; // the selected number button
    // The verdict of the row on show, counted once when Next is tapped.
    bool wrongBool = false;

    void onBtnClickEvent(rt::Event* e);
    void onBoxClickEvent(rt::Event* e);
    void onClearClickEvent(rt::Event* e = nullptr);
    void onWordClickEvent(rt::Event* e = nullptr);
    void onSureClickEvent(rt::Event* e = nullptr);
    void onNextClickEvent(rt::Event* e = nullptr);

    // The row reads n - 1, n, n + 1.
    bool rowRight() const;

protected:
    void onAddEvent(bool attach) override;

private:
    rt::MovieClip& box(int i) const;
    rt::MovieClip& btn(int i) const;
    rt::MovieClip& num(int i) const { return *box(i).childAs<rt::MovieClip>("num_mc"); }
    bool anyEmpty() const;
    bool answering() const;
    void onSetQuestion();
    void onAfterPlace();
    void onUnglowButtons();
};

} // namespace classes::testGame
