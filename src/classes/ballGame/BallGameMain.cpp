/*
 * Drives one play of the ball game on its clip. The constructor reads the child's picks from the
 * shell's record and starts stage 1; each stage is made from its row, reports back here, and
 * onNextGame lets it go and starts the next, or shows the win screen after the last. gameContent,
 * the 1-based place, ties it together: it selects the row, the live stage and the tallies, and
 * stands one past the last stage on the win screen. Gold and counts go into the shell's record,
 * and events sent from the clip tell the shell what happened.
 */
#include "classes/ballGame/BallGameMain.hpp"

#include <algorithm>

#include "assets/Palette.hpp"
#include "classes/DeploySettings.hpp"
#include "classes/GameRegistry.hpp"
#include "classes/ballGame/BallStages.hpp"
#include "classes/KeyRows.hpp"
#include "classes/tool/ProgressLog.hpp"
#include "classes/tool/RecordField.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/TextField.hpp"

namespace classes::ballGame {

using rt::ev::CLICK;

// A picked list as the home menu writes it: whole numbers in [1, hi]; an
// entry of another kind is left out.
static std::vector<int> pickList(const rt::Json& rec, const char* key, int hi) {
    // A missing key, or a value that is not an array, gives an empty list. For an entry refused,
    // whole() returns its fallback 0; the range starts at 1, so 0 cannot be a real pick.
    std::vector<int> v;
    auto it = rec.find(key);
    if (it == rec.end() || !it->is_array()) return v;
    for (const auto& x : *it)
        if (long long n = tool::RecordField::whole(x, 0, 1, hi)) v.push_back(int(n));
    return v;
}

BallGameMain::BallGameMain(Shell& main, std::shared_ptr<rt::MovieClip> mc)
    : mainMc(main), gameMc(std::move(mc)), _stages(main.games().findPart<BallStages>()) {
    // Numbers 1 to 20; colours 1 to 6; a shape as its first look (1, 7, ... 31).
    numArr = pickList(mainMc.record(), "ballNumArr", 20);
    colorArr = pickList(mainMc.record(), "ballColorArr", int(assets::kBallColours.size()));
    kindArr = pickList(mainMc.record(), "ballShapeArr", assets::kLookCount - 5);
    // The picks and the per-stage lists come before the first start: onStartStage stores the stage
    // in _live, and the stage is made with this driver in hand.
    const size_t n = size_t(stageCount());
    _live.resize(n);
    wrongArr.assign(n, 0);
    goldArr.assign(n, 0);
    onStartStage(1);
    if (!mainMc.soundBool())
        if (auto s = gameMc->childAs<rt::MovieClip>("sound_mc")) s->gotoAndStop(2);
    listen();
}

BallGameMain::~BallGameMain() = default;

int BallGameMain::stageCount() const { return _stages ? int(_stages->rows.size()) : 0; }

// Places count from 1. Outside the stages the result is null, which is also the case on the win
// screen, where gameContent is stageCount() + 1.
const BallStageRow* BallGameMain::rowAt(int place) const {
    return place >= 1 && place <= stageCount() ? &_stages->rows[size_t(place - 1)] : nullptr;
}

// The win screen is the frame after the highest stage frame, whatever the order of the rows:
// frames 1, 3 and 2 give 4. It has to agree with the frame assetNeeds works out.
int BallGameMain::winFrame() const {
    int f = 0;
    for (int k = 1; k <= stageCount(); ++k) f = std::max(f, rowAt(k)->frame);
    return f + 1;
}

// Null also for a stage not started yet, already let go, or whose row makes none; callers test for
// it.
BallStage* BallGameMain::stage(int place) const {
    return place >= 1 && size_t(place) <= _live.size() ? _live[size_t(place - 1)].get() : nullptr;
}

BallStage* BallGameMain::runningStage() const { return stage(gameContent); }

// The place and the frame are set before the stage is made, so the stage starts on its own
// children. Without a row the clip goes to frame k itself and no stage runs.
void BallGameMain::onStartStage(int k) {
    gameContent = k;
    const BallStageRow* row = rowAt(k);
    gameMc->gotoAndStop(row ? row->frame : k);
    if (!row || !row->make) return;
    auto& s = _live[size_t(k - 1)];
    s = row->make(*this);
    if (s) s->onStartGame(gameMc);
}

void BallGameMain::listen() {
    struct Row {
        const char* child;
        void (BallGameMain::*fn)(rt::Event*);
    };
    static const Row rows[] = {{"sound_mc", &BallGameMain::onSoundClickEvent},
                               {"menu_btn", &BallGameMain::onLobbyMinuClickEvent},
                               {"getBack_btn", &BallGameMain::onGetBackLobbyEvent}};
    // Called once, with the first stage's frame shown. The win screen's back_btn is therefore
    // hooked up later, in onWinGame.
    for (const auto& r : rows)
        if (auto c = gameMc->childByName(r.child)) c->on(CLICK, this, r.fn);
}

// ---------------------------------------------------------------- pause

void BallGameMain::stopGame() {
    // On the win screen there is no running stage, and only the cheer may need stopping.
    if (auto* s = runningStage()) s->onStopGame();
    if (toWinSound._tgSoundIn) toWinSound.onStopTipsSound();
}

void BallGameMain::startGame() {
    // While something still holds the game, a call to go on is ignored, and stage and cheer stay
    // stopped.
    if (held()) return;
    if (auto* s = runningStage()) s->onPlayGame();
    if (toWinSound._tgSoundIn) toWinSound.onContinueTipsSound();
}

// ---------------------------------------------------------------- gold

void BallGameMain::onGetGold() {
    BallStage* s = runningStage();
    if (!s) return;
    const size_t k = size_t(gameContent - 1);
    // Counts tries, not mistakes: two wrong answers and the right one add 3. The gold is only
    // tallied here; onWinGame pays the sum into the record.
    wrongArr[k] += s->wrongNum + 1;
    goldArr[k] += s->onGetGold();
}

void BallGameMain::onSave() {
    mainMc.onSaveMessage("test");
    mainMc.onLoadMessage("test");
}

// Written through the shell's record at the moment of use, capped at 9999.
void BallGameMain::onAddGold(long long amount, bool popup, const std::string& label) {
    auto& rec = mainMc.record();
    long long gold = tool::RecordField::gold(rec);
    // With 9990 in the record, an award of 25 leaves 9999. The counter is sent the new total, not
    // the amount. Nothing is saved here, so the caller follows with onSave.
    gold = gold + amount > 9999 ? 9999 : gold + amount;
    rec["goldNum"] = gold;
    mainMc.onGoldMcEvent(gold, popup, label);
}

void BallGameMain::onAddClickBallGame() {
    // This one piece goes straight into the record and not into goldArr, so it is not part of the
    // sum on the win screen. It is saved before the stage changes.
    onAddGold(1, false);
    onSave();
    onNextGame();
}

void BallGameMain::onNextGame() {
    // On the win screen gameContent is past the last stage, so a late call does nothing and the
    // bonus is not paid twice.
    if (gameContent < 1 || gameContent > stageCount()) return;
    // The finished stage called us: it is let go when this tick ends.
    if (auto& s = _live[size_t(gameContent - 1)]) {
        // Stopped while still in its slot; the move then leaves the slot null.
        s->onStopGame();
        mainMc.runtime().releaseAtTickEnd(std::move(s));
    }
    if (gameContent < stageCount()) onStartStage(gameContent + 1);
    else onWinGame();
    // Sent last, after the win screen too, so that the listener finds the new frame and its
    // controls.
    onGetGameFilters();
}

// Null when the frame has no such child or it is not a text field; the callers then leave that
// text out.
rt::TextField* BallGameMain::text(const std::string& name) const {
    return dynamic_cast<rt::TextField*>(gameMc->childByName(name).get());
}

void BallGameMain::onWinGame() {
    // The frame comes first, since the button and the texts filled in below are looked up on it.
    gameMc->gotoAndStop(winFrame());
    if (auto b = gameMc->childByName("back_btn")) b->on(CLICK, this, &BallGameMain::onGetBackLobbyEvent);
    // From here on runningStage() and rowAt(gameContent) give null and focusWords stays silent.
    gameContent = stageCount() + 1;
    size_t k = 0;
    // The first number picked chooses one of four play counters: a list starting with 11 uses
    // counter 2. An empty list, or another first number such as 7, uses counter 0.
    if (!numArr.empty()) {
        const int first = numArr[0];
        k = first == 6 ? 1 : first == 11 ? 2 : first == 16 ? 3 : 0;
    }
    auto& rec = mainMc.record();
    // Repairs the record before use: anything but an array is replaced, and a short one is filled
    // up to four entries, so that times[k] exists for k from 0 to 3.
    if (!rec["ballGameTimes"].is_array()) rec["ballGameTimes"] = rt::Json::array();
    auto& times = rec["ballGameTimes"];
    while (times.size() < 4) times.push_back(0);
    // A count that is not a whole number 0 or more starts again.
    const long long played = tool::RecordField::whole(times[k], 0, 0, tool::RecordField::MAX_WHOLE - 1) + 1;
    times[k] = played;
    // Each counter has its own falling bonus. A first win with 40 tallied pays 140, a second win
    // on the same counter 90, and later ones 50.
    const long long bonus = played == 1 ? 100 : played == 2 ? 50 : 10;
    long long sum = 0;
    // Rows on the screen count from 1. A stage without a text row is still added to the sum.
    for (size_t i = 0; i < goldArr.size(); ++i) {
        if (auto* t = text("times_txt" + std::to_string(i + 1))) t->setText(std::to_string(wrongArr[i]));
        if (auto* t = text("gold_txt" + std::to_string(i + 1))) t->setText(std::to_string(goldArr[i]));
        sum += goldArr[i];
    }
    if (auto* t = text("times_txt")) t->setText(std::to_string(played));
    if (auto* t = text("getGold_txt")) t->setText(std::to_string(bonus));
    if (auto* t = text("winGold_txt")) t->setText(std::to_string(sum));
    if (auto* t = text("allGold_txt")) t->setText(std::to_string(sum + bonus));
    // The pop-up names the whole award even when the cap cuts it.
    onAddGold(sum + bonus, true, "+ " + std::to_string(sum + bonus));
    // One save for both changes to the record, the play count and the gold.
    onSave();
    std::vector<std::string> cheer = {"winSound", "ballWinSound"};
    toWinSound.onMakeTipsSound(cheer);
}

void BallGameMain::onGetGameFilters() { gameMc->dispatch("getNextGame"); }
void BallGameMain::onNextBtn() { gameMc->dispatch("getNextBtn"); }

// Number buttons show their numeral as their frame; a ball shows its own
// only while its num_mc is visible on a numeral frame (groups are to count).
int BallGameMain::numeralOn(const rt::DisplayObject& control, const rt::DisplayObject& screen) {
    auto* mc = dynamic_cast<const rt::MovieClip*>(&control);
    if (!mc || !mc->visible) return 0;
    int n = 0;
    // Only btn1 to btn5 lying directly on the game's clip count as number buttons; the same name
    // deeper inside, or a longer one, is looked at for a num_mc instead.
    const bool numberButton = mc->parent() == &screen && mc->name.size() == 4 && mc->name.rfind("btn", 0) == 0 &&
                              mc->name[3] >= '1' && mc->name[3] <= '5';
    if (numberButton) n = mc->currentFrame();
    else if (auto num = mc->childAs<rt::MovieClip>("num_mc"); num && num->visible) n = num->currentFrame();
    // 0 means that there is no numeral to say; a num_mc on frame 21 or above gives it too.
    return n >= 1 && n <= 20 ? n : 0;
}

std::vector<std::string> BallGameMain::focusWords(const rt::DisplayObject& control) {
    if (gameContent < 1 || gameContent > stageCount() || !gameMc) return {};
    const int n = numeralOn(control, *gameMc);
    return n ? BallStage::spokenNumber(n) : std::vector<std::string>{};
}

bool BallGameMain::speaking() const {
    const BallStage* s = runningStage();
    return (s && s->speaking()) || toWinSound._tgSoundIn;
}

void BallGameMain::onCountAnswer(int asked, int chosen) {
    // One answer feeds both the progress log and the practice counts. They change the record in
    // memory; saving is left to onSave.
    tool::ProgressLog::countInto(mainMc.record(), asked, chosen);
    tool::Practice::countInto(mainMc.record(), asked, chosen);
}

void BallGameMain::onShuffleNumbers(std::vector<int>& list, size_t k, tool::Practice::From from) {
    tool::Practice::shuffle(mainMc.record(), list, k, from);
}

// ---------------------------------------------------------------- buttons

void BallGameMain::onSoundClickEvent(rt::Event*) {
    // The local copy holds the clip while its own listeners run. The picture changes after the
    // event, between frame 1 for on and frame 2 for off, the same frame the constructor sets when
    // the sound is off.
    auto keep = gameMc;
    gameMc->dispatch("soundClick");
    if (auto s = gameMc->childAs<rt::MovieClip>("sound_mc")) s->gotoAndStop(s->currentFrame() == 1 ? 2 : 1);
}

// The overlay that opens pauses the game.
void BallGameMain::onLobbyMinuClickEvent(rt::Event*) { gameMc->dispatch("minuClick"); }

// "backLobby" goes out last, because its listener may take the game down; after it nothing of this
// driver is touched.
void BallGameMain::onGetBackLobbyEvent(rt::Event*) {
    auto keep = gameMc;
    stopGame();
    onDeleEvent();
    gameMc->dispatch("backLobby");
}

// Safe to reach twice, since _deleted lets the work run once. The stop comes before the stages are
// moved out, as runningStage() finds none afterwards.
void BallGameMain::onDeleEvent() {
    if (_deleted) return;
    _deleted = true;
    stopGame();
    endHolds();
    toWinSound.onCutTipsSound(); // the cheer does not follow the child out
    gameMc->offAllInTree(this);
    // Let go at the end of the tick, because one of these stages may be the caller.
    for (auto& s : _live)
        if (s) mainMc.runtime().releaseAtTickEnd(std::move(s));
}

} // namespace classes::ballGame

namespace classes::ballGame {

std::vector<assets::Need> BallGameMain::assetNeeds(const std::vector<int>& stageFrames) {
    using assets::Need;
    const std::string B = "ballGame";
    // The same sum as winFrame(), made from the frames alone since no driver exists yet: stage
    // frames 1 to 5 give 6, and no stages give 1.
    const int win = 1 + (stageFrames.empty() ? 0 : *std::max_element(stageFrames.begin(), stageFrames.end()));
    std::vector<Need> n = {Need::asset(B).clip().frames(win).atLeast()};
    // The top row has to be on each frame from 1 to the win screen, as its clicks and key rows
    // serve the whole game.
    for (int f = 1; f <= win; ++f) {
        n.push_back(Need::child(B, "sound_mc").onFrame(f).clip().frames(2).atLeast());
        n.push_back(Need::child(B, "menu_btn").onFrame(f));
        n.push_back(Need::child(B, "getBack_btn").onFrame(f));
    }
    for (int f : stageFrames) {
        n.push_back(Need::child(B, "backwards_mc").onFrame(f).clip());
        n.push_back(Need::child(B, "boy_mc1").onFrame(f).clip().label("right").label("wrong"));
        n.push_back(Need::child(B, "boy_mc2").onFrame(f).clip().label("right").label("wrong"));
        n.push_back(Need::child(B, "next_btn").onFrame(f));
        n.push_back(Need::child(B, "next_btn/star_mc").onFrame(f).clip());
        n.push_back(Need::child(B, "word_mc").onFrame(f));
    }
    n.push_back(Need::child(B, "back_btn").onFrame(win));
    for (const char* t : {"times_txt", "getGold_txt", "winGold_txt", "allGold_txt"}) n.push_back(Need::child(B, t).onFrame(win).textField());
    // The tally texts are asked for up to kTallyRows, not by the number of stages; onWinGame skips
    // those it does not find.
    for (int i = 1; i <= kTallyRows; ++i) {
        n.push_back(Need::child(B, "times_txt" + std::to_string(i)).onFrame(win).textField());
        n.push_back(Need::child(B, "gold_txt" + std::to_string(i)).onFrame(win).textField());
    }
    for (const char* s : {"winSound", "ballWinSound"}) n.push_back(Need::sound(s));
    return n;
}

} // namespace classes::ballGame

namespace classes::ballGame {

// The first control of the frame shown: where the focus goes after
// "getNextGame" and after the quit dialog is refused by Enter.
rt::DisplayObject* BallGameMain::firstControl() {
    const int f = gameMc->currentFrame();
    if (f == winFrame()) return childPath(gameMc.get(), "back_btn");
    // While the next button waits the stage takes no input, so its own
    // controls answer no key: the next button is the one way on.
    if (auto* next = childPath(gameMc.get(), "next_btn"); next && next->visible) return next;
    const BallStageRow* row = rowShown();
    return row ? childPath(gameMc.get(), row->firstControl) : nullptr;
}

// The current place is tried first, because two stages may share a frame and have different
// controls. Otherwise the first row with this frame is taken; on the win screen there is none.
const BallStageRow* BallGameMain::rowShown() const {
    const int f = gameMc->currentFrame();
    if (const BallStageRow* r = rowAt(gameContent); r && r->frame == f) return r;
    for (int k = 1; k <= stageCount(); ++k)
        if (rowAt(k)->frame == f) return rowAt(k);
    return nullptr;
}

// A row that names no control of its own falls back on firstControl(), and so does the win screen,
// where Down leads to back_btn.
rt::DisplayObject* BallGameMain::firstControlBelowTopRow() {
    const BallStageRow* row = rowShown();
    if (!row || !row->belowTopRow) return firstControl();
    return childPath(gameMc.get(), row->belowTopRow(*gameMc));
}

FocusMap BallGameMain::keyRows() {
    using namespace rt::key;
    FocusMap rows;
    // The rows of all the stages go in together, whichever one is running, and each stage's
    // function is told its place k.
    for (int k = 1; k <= stageCount(); ++k)
        if (const auto& keys = rowAt(k)->keys) {
            auto r = keys(*this, k);
            rows.insert(rows.end(), r.begin(), r.end());
        }
    KeyRows<BallGameMain> r{[this]() -> rt::DisplayObject* { return gameMc.get(); }, [this] { return this; }, nullptr, "", {}};
    // The conditions are functions of the driver rather than values taken now, since the map
    // outlasts the frame it is built on.
    auto onWin = [](BallGameMain& d) { return d.gameContent == d.stageCount() + 1; };
    auto below = [this] { return firstControlBelowTopRow(); };
    r.move("back_btn", UP, "getBack_btn", onWin, "on the win screen");
    r.call("back_btn", ENTER, &BallGameMain::onGetBackLobbyEvent, "onGetBackLobbyEvent", onWin, "on the win screen", true);
    r.move("getBack_btn", RIGHT, "sound_mc");
    r.moveTo("getBack_btn", DOWN, below, "the first control below the top row");
    r.call("getBack_btn", ENTER, &BallGameMain::onGetBackLobbyEvent, "onGetBackLobbyEvent", nullptr, "", true);
    r.move("sound_mc", LEFT, "getBack_btn");
    // With the remote everywhere the rest of the top row joins: the replay
    // button (frames 1 to 5) and the menu.
    auto everywhere = [](BallGameMain& d) { return d.mainMc.settings().remoteEverywhere; };
    // word and noWord exclude each other, so Right from sound_mc has one target: the replay button
    // where the frame has one, else the menu. With the setting off neither holds.
    auto word = [everywhere](BallGameMain& d) { return everywhere(d) && childPath(d.gameMc.get(), "word_mc"); };
    auto noWord = [everywhere](BallGameMain& d) { return everywhere(d) && !childPath(d.gameMc.get(), "word_mc"); };
    r.move("sound_mc", RIGHT, "word_mc", word, "everywhere, with a replay button");
    r.move("sound_mc", RIGHT, "menu_btn", noWord, "everywhere, without one");
    r.move("word_mc", LEFT, "sound_mc", everywhere, "everywhere");
    r.move("word_mc", RIGHT, "menu_btn", everywhere, "everywhere");
    r.move("menu_btn", LEFT, "word_mc", word, "everywhere, with a replay button");
    r.move("menu_btn", LEFT, "sound_mc", noWord, "everywhere, without one");
    for (const char* c : {"word_mc", "menu_btn"}) {
        r.moveTo(c, DOWN, below, "the first control below the top row", everywhere, "everywhere");
        r.click(c, everywhere, "everywhere");
    }
    r.moveTo("sound_mc", DOWN, below, "the first control below the top row");
    r.call("sound_mc", ENTER, &BallGameMain::onSoundClickEvent, "onSoundClickEvent");
    // The next button acts only while its stage listens on it; a refused
    // press keeps the focus marked where it is.
    r.act("next_btn", ENTER, "the running stage's onNextClickEvent",
          [](BallGameMain& d, rt::DisplayObject& focus) {
              // Holds the button through the press, which may change the frame and drop it. The
              // focus is marked again only if the button is still visible, still has a parent and
              // is still the focus; one that has moved on is left alone.
              auto keep = focus.shared_from_this();
              if (auto* s = d.runningStage()) s->onNextClickEvent();
              if (keep->visible && keep->parent() && d.mainMc.focus() == keep.get()) d.mainMc.setFocus(keep.get(), false);
          },
          nullptr, "", true);
    rows.insert(rows.end(), r.rows.begin(), r.rows.end());
    return rows;
}

} // namespace classes::ballGame
