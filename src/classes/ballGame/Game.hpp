#pragma once
// Stage 1 of the ball game, counting: some balls, five number buttons; the
// child taps how many there are. Three questions, each on a different
// number of the range.
#include <string>
#include <vector>

#include "assets/Contract.hpp"
#include "classes/FocusMap.hpp"
#include "classes/ballGame/BallStage.hpp"

namespace classes::ballGame {

class BallGameMain;

class Game : public BallStage {
public:
    // Numbers up to 10 are counted as balls spread out, larger ones on a group card.
    static bool spreadOut(const std::vector<int>& nums) { return !nums.empty() && nums[0] <= 10; }
    explicit Game(StageHost& main);

    void onStartGame(std::shared_ptr<rt::MovieClip> mc) override;

    // Called without an event it acts on _keyClickMc, one of btn1 to btn5.
    void onBtnClickEvent(rt::Event* e = nullptr);

    void onGetArray();
    void onGameInti();
    void onGameNum();
    void onFilter();
    void onNextGame() override;

    // The remote's rows on the number buttons, while the stage takes input.
    static FocusMap keyRows(std::function<rt::MovieClip*()> screen, std::function<Game*()> running);
    // What the stage relies on in the screen's frame 1 and the library.
    static std::vector<assets::Need> assetNeeds();

    std::vector<int> ansArr;  // the numbers not asked yet
    int ansNum = 0;           // how many balls are shown now
    std::vector<int> gameArr; // the ten places, shuffled
    std::vector<int> soundArr; // 1 to ansNum at the third wrong try

protected:
    void onControls(bool attach) override;
    std::string questionSound() const override;
    void onInputOn() override { onFilter(); }

private:
    bool spreadOut() const { return spreadOut(numArr); }
    rt::MovieClip* button(int p) const { return clip("btn" + std::to_string(p)); }
};

} // namespace classes::ballGame
