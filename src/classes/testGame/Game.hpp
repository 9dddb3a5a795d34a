#pragma once
// Test 1: after a countdown and the spoken instruction, the child joins
// each number of the upper row to the same number, drawn as a group, in
// the shuffled lower row. The sure button drops a mark under each lower
// card; 4 gold a right connection. Starts the driver's play clock.
#include <memory>
#include <vector>

#include "assets/Contract.hpp"
#include "classes/testGame/QuizMain.hpp"

namespace classes::testGame {

class Game : public QuizMain {
public:
    explicit Game(TestGameMain& driver) : QuizMain(driver) {}

    void onStartGame(std::shared_ptr<rt::MovieClip> screen) override;
    long long onGetGold() override { return 4 * (5 - (long long)(wrongNum > 5 ? 5 : wrongNum)); }

    static std::vector<assets::Need> assetNeeds();
    // The remote's rows (REMOTE_EVERYWHERE), in TestGameKeys.cpp.
    static constexpr const char* kFirstControl = "queMc/up_mc1";
    static FocusMap keyRows(TestGameMain& driver, int place);

    std::vector<int> numArr;   // the range, ascending
    std::vector<int> frameArr; // 1-5 shuffled: the card pictures
    std::vector<int> ansArr;   // ansArr[k - 1]: the lower card with upper card k's number
    unsigned ansNum = 5;
    unsigned score = 0;          // connections drawn
    std::vector<int> wrongArr;   // lower card of each wrong connection
    std::shared_ptr<rt::MovieClip> clickMc, downMc; // the selected upper and lower card
    std::shared_ptr<rt::MovieClip> addMc;           // the line layer
    // Each connection drawn: the upper card's number and the lower card's.
    std::vector<std::pair<int, int>> joinArr;

    void onUpClickEvent(rt::Event* e);
    void onDownClickEvent(rt::Event* e);
    void onWordClickEvent(rt::Event* e = nullptr);
    void onClearClickEvent(rt::Event* e = nullptr);
    void onSureClickEvent(rt::Event* e = nullptr);
    void onNextClickEvent(rt::Event* e = nullptr);

protected:
    void onAddEvent(bool attach) override;

private:
    rt::MovieClip& up(int k) const;
    rt::MovieClip& down(int k) const;
    void onCountDone();
    void onAddLines();
    void onDrawLine(rt::MovieClip& u, rt::MovieClip& d);
    void onConnect(rt::MovieClip& u, rt::MovieClip& d);
    void onGlowCard(rt::DisplayObject& c) { onGlow(c, 0xFF9900, 8, 8, 8); }
};

} // namespace classes::testGame
