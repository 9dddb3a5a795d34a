/*
 * Runs the test game's screen from the intro through a chain of quizzes to the paid results.
 * Picking a range starts quiz 1; a quiz reports back by calling onGetGold, which stores its score,
 * and then onNextGame, which lets go of it and starts the next one or shows the results. That
 * order matters, since the score is read from the quiz still in its slot. gameContent holds the
 * stage, _live owns the running quiz, and one play clock spans the run. Pausing works on whatever
 * is active at that moment: quiz, clock, panel slide or cheer.
 */
#include "classes/testGame/TestGameMain.hpp"

#include <algorithm>
#include <stdexcept>

#include "classes/tool/DayText.hpp"
#include "classes/tool/ProgressLog.hpp"
#include "classes/tool/RecordField.hpp"
#include "classes/testGame/Game.hpp"
#include "classes/testGame/Game2.hpp"
#include "classes/testGame/Game3.hpp"
#include "classes/testGame/Game4.hpp"
#include "classes/testGame/Quizzes.hpp"
#include "classes/StaticMassageMain.hpp"
#include "classes/tool/ArrRandomMain.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/TextField.hpp"
#include "runtime/Tween.hpp"

namespace classes::testGame {

using rt::ev::CLICK;

namespace {

// A saved field as the panel shows it: the date as text, the seconds and
// gold as whole numbers of up to six digits (what its cell holds); a field
// of another kind (a hand-edited record) or a missing one is blank.
std::string shown(const rt::Json& entry, const char* key, bool isText) {
    if (!entry.is_object()) return "";
    auto it = entry.find(key);
    if (it == entry.end()) return "";
    if (isText) return it->is_string() ? it->get<std::string>() : "";
    // The fallback -1 lies outside 0 to 999999, so it can mark an unusable value while a saved 0
    // still shows as "0".
    const long long n = tool::RecordField::whole(*it, -1, 0, 999999);
    return n < 0 ? "" : std::to_string(n);
}

// Reads the last character alone: "start_btn3" gives 3. An empty name gives 0 and a final letter
// gives a number above 9, so callers check for 1 to 4 before using it.
int digitOf(const std::string& name) { return name.empty() ? 0 : name.back() - '0'; }

} // namespace

TestGameMain::TestGameMain(Shell& shell, std::shared_ptr<rt::MovieClip> screen, QuizFactory quizzes)
    : mainMc(&shell), gameMc(std::move(screen)), _quizzes(std::move(quizzes)) {
    // Sized by the quiz table rather than by what the factory can make, so a quiz that is never
    // made still has a slot and a score of 0.
    const size_t n = size_t(quizCount());
    _live.resize(n);
    rightArr.assign(n, 0);
    wrongArr.assign(n, 0);
    goldArr.assign(n, 0);
    getGoldSecond = StaticMassageMain::TEST_GAME_GETGOLDSECOND;
    loseSecond = StaticMassageMain::TEST_GAME_LOSESECOND;
    // Comes before the lookups below, because the intro's buttons are children of frame 1.
    gameMc->gotoAndStop(1);
    // The picture has to start in step with the shell's sound setting, as onSoundClickEvent just
    // flips between frames 1 and 2.
    if (!mainMc->soundBool()) clip("sound_mc")->gotoAndStop(2);
    frameArr.clear();
    for (int f = 1; f <= 12; ++f) frameArr.push_back(f);
    tool::ArrRandomMain::onRandomNum(frameArr);
    for (const char* c : {"start_btn1", "start_btn2", "start_btn3", "start_btn4", "massage_btn1", "massage_btn2",
                          "massage_btn3", "massage_btn4", "sound_mc", "menu_btn", "getBack_btn"})
        if (auto o = gameMc->childByName(c)) o->buttonMode = true;
    onAddEvent(true);
    onAddGameEvent(true);
    placeFocus();
}

TestGameMain::~TestGameMain() = default;

// A missing child and a child of another kind both end in the throw, since the cast gives null for
// either. The pointer is borrowed from the display tree, so don't keep it across a frame change.
rt::MovieClip* TestGameMain::clip(const std::string& name) const {
    auto* c = dynamic_cast<rt::MovieClip*>(gameMc->childByName(name).get());
    if (!c) throw std::runtime_error("testGame: no clip \"" + name + "\" on frame " + std::to_string(gameMc->currentFrame()));
    return c;
}

rt::Container& TestGameMain::panel() const {
    auto p = gameMc->childAs<rt::Container>("messageMc");
    if (!p) throw std::runtime_error("testGame: no results panel \"messageMc\" on frame 1");
    return *p;
}

// ---------------------------------------------------------------- listening

void TestGameMain::onAddEvent(bool attach) {
    // Attaching and detaching go through the same owner and handler pairs, so the two cannot drift
    // apart. A control absent from the current frame is skipped.
    auto set = [&](rt::DisplayObject* o, void (TestGameMain::*fn)(rt::Event*)) {
        if (o) attach ? o->on(CLICK, this, fn) : o->off(CLICK, this, fn);
    };
    for (int n = 1; n <= 4; ++n) {
        set(gameMc->childByName("start_btn" + std::to_string(n)).get(), &TestGameMain::onStartClickEvent);
        set(gameMc->childByName("massage_btn" + std::to_string(n)).get(), &TestGameMain::onMassageClickEvent);
    }
    if (auto p = gameMc->childAs<rt::Container>("messageMc")) {
        set(p->childByName("back_btn").get(), &TestGameMain::onMessageBackClickEvent);
        set(p->childByName("left_btn").get(), &TestGameMain::onLeftClickEvent);
        set(p->childByName("right_btn").get(), &TestGameMain::onRightClickEvent);
    }
    // Attaching also marks the slide as over, because the slide's end callback comes through here.
    // Detaching leaves the flag alone: the slide handlers set it just before they detach.
    if (attach) jumpBool = false;
}

// Kept apart from onAddEvent because these three controls must go on working during quizzes, when
// the intro's are detached.
void TestGameMain::onAddGameEvent(bool attach) {
    auto set = [&](const char* n, void (TestGameMain::*fn)(rt::Event*)) {
        if (auto o = gameMc->childByName(n)) attach ? o->on(CLICK, this, fn) : o->off(CLICK, this, fn);
    };
    set("sound_mc", &TestGameMain::onSoundClickEvent);
    set("menu_btn", &TestGameMain::onLobbyMinuClickEvent);
    set("getBack_btn", &TestGameMain::onGetBackClickEvent);
}

// ---------------------------------------------------------------- intro and panel

void TestGameMain::onStartClickEvent(rt::Event* e) {
    // A missing event or target becomes 0, which the range check below rejects.
    int n = e && e->currentTarget ? digitOf(e->currentTarget->name) : 0;
    if (n < 1 || n > 4) return;
    numArr.clear();
    // Five consecutive numbers per button: button 3 starts at 1 + 2 * 5 = 11 and gives 11 to 15.
    // onShowResults works the button back out of the first one.
    for (int i = 0; i < 5; ++i) numArr.push_back(1 + (n - 1) * 5 + i);
    toSound.onMakeTipsSound("clickSound2");
    // The intro's own controls go with frame 1; sound, menu and back stay.
    onAddEvent(false);
    startQuiz(1);
}

void TestGameMain::fillRows() {
    auto& p = panel();
    // An arrow shows only where it leads somewhere.
    if (auto l = p.childByName("left_btn")) l->visible = pageNum > 1;
    if (auto r = p.childByName("right_btn")) r->visible = pageNum < maxNum;
    auto text = [&](const std::string& n, const std::string& v) {
        if (auto t = p.childAs<rt::TextField>(n)) t->setText(v);
    };
    for (int r = 1; r <= 4; ++r) {
        // Pages and rows count from 1, entries from 0: page 2, row 3 gives 4 + 3 - 1 = 6, the
        // seventh entry. Rows past the end are still written, as blanks, to wipe what the last
        // page left there.
        size_t i = size_t((pageNum - 1) * 4 + r - 1);
        const std::string s = std::to_string(r);
        bool has = messageArr.is_array() && i < messageArr.size();
        // The conditional makes a temporary copy, and binding it to a const reference keeps it
        // alive for this pass of the loop.
        const rt::Json& entry = has ? messageArr[i] : rt::Json();
        text("num_txt" + s, has ? std::to_string(i + 1) : "");
        // Dates as the parents' view writes them, times as minutes and seconds.
        text("date_txt" + s, has ? tool::dayText(shown(entry, "dateNum", true)) : "");
        // The empty check must come before stoll, which throws on an empty string. Anything else
        // from shown is at most six digits, so it cannot overflow.
        const std::string secs = has ? shown(entry, "timeNum", false) : "";
        text("times_txt" + s, secs.empty() ? "" : tool::minutesText(std::stoll(secs)));
        text("score_txt" + s, has ? shown(entry, "scoreNum", false) : "");
    }
}

void TestGameMain::onMassageClickEvent(rt::Event* e) {
    int n = e && e->currentTarget ? digitOf(e->currentTarget->name) : 0;
    if (n < 1 || n > 4) return;
    toSound.onMakeTipsSound("clickSound2");
    // Read through the shell's record at the moment of use.
    const rt::Json& rec = mainMc->record();
    const std::string key = "testGame" + std::to_string(n) + "Arr";
    auto it = rec.is_object() ? rec.find(key) : rec.end();
    // A copy, so paging works on the list as it was at the click. A missing or wrongly typed list
    // becomes an empty array and the panel opens blank.
    messageArr = (rec.is_object() && it != rec.end() && it->is_array()) ? *it : rt::Json::array();
    pageNum = 1;
    // Never below 1, so an empty list still has a page to show; 5 entries give 5 / 4 + 1 = 2
    // pages.
    maxNum = int(messageArr.size() / 4) + 1;
    fillRows();
    if (auto t = panel().childAs<rt::MovieClip>("title_mc")) t->gotoAndStop(n);
    // The flag lets onPause and onResume reach the slide. All controls are detached until it ends,
    // so no click can start a second slide or a quiz meanwhile.
    jumpBool = true;
    onAddEvent(false);
    onAddGameEvent(false);
    mainMc->runtime().tweens().to(gameMc->childByName("messageMc"), rt::TweenProp::X, 510, 1.0, rt::Ease::ElasticOut,
                                       this, [this] {
                                           // Both groups come back together, and onAddEvent clears
                                           // jumpBool as it attaches.
                                           onAddEvent(true);
                                           onAddGameEvent(true);
                                       });
}

// The mirror of opening: same flag, same detaching, same callback, with the panel sent to -510
// instead of 510.
void TestGameMain::onMessageBackClickEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound2");
    jumpBool = true;
    onAddEvent(false);
    onAddGameEvent(false);
    mainMc->runtime().tweens().to(gameMc->childByName("messageMc"), rt::TweenProp::X, -510, 1.0, rt::Ease::QuadOut,
                                       this, [this] {
                                           onAddEvent(true);
                                           onAddGameEvent(true);
                                       });
}

void TestGameMain::onLeftClickEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound2");
    // Keeps pageNum at 1 or more; below that, fillRows would turn a negative index into a huge
    // size_t.
    if (pageNum == 1) return;
    --pageNum;
    fillRows();
}

void TestGameMain::onRightClickEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound2");
    // The last page stays put: with maxNum 3, page 2 moves on and page 3 does not.
    if (pageNum > maxNum - 1) return;
    ++pageNum;
    fillRows();
}

// The screen reports the click and flips its own picture; the setting itself is not changed here.
void TestGameMain::onSoundClickEvent(rt::Event*) {
    gameMc->dispatch("soundClick");
    if (auto* s = dynamic_cast<rt::MovieClip*>(gameMc->childByName("sound_mc").get()))
        s->gotoAndStop(s->currentFrame() == 1 ? 2 : 1);
}

void TestGameMain::onLobbyMinuClickEvent(rt::Event*) {
    gameMc->dispatch("minuClick");
    stopGame(); // held already if the overlay opened
}

void TestGameMain::onGetBackClickEvent(rt::Event*) {
    stopGame();
    onGetBackLobby();
}

void TestGameMain::onGetBackLobby() {
    // Teardown comes before the dispatch, because handling that event may drop this driver. After
    // the dispatch no member is touched, and the local pointer keeps the clip alive until it
    // returns.
    onDeleEvent();
    auto screen = gameMc; // the shell lets go of the screen while handling this
    screen->dispatch("backLobby");
}

void TestGameMain::onDeleEvent() {
    // Both the back button and onLeave end up here, so a second call must do nothing.
    if (_deleted) return;
    stopGame();
    _deleted = true;
    endHolds();
    toWinSound.onCutTipsSound(); // the cheer does not follow the child out
    // Removes this driver's listeners throughout the tree, including the one onShowResults puts on
    // the results' back_btn, which onAddEvent does not cover.
    gameMc->offAllInTree(this);
}

// ---------------------------------------------------------------- pause


void TestGameMain::onPause() {
    if (auto* q = running()) q->onStopGame();
    // Remembers whether the clock was going, so that onResume does not start one that had already
    // stopped. Before onStartTime there is no clock at all.
    _clockWasRunning = toGameTime && toGameTime->time && toGameTime->time->running();
    if (_clockWasRunning) toGameTime->onStopTime();
    if (jumpBool) mainMc->runtime().tweens().pauseOf(this);
    if (toWinSound._tgSoundIn) toWinSound.onStopTipsSound();
}

void TestGameMain::onResume() {
    if (auto* q = running()) q->onPlayGame();
    if (_clockWasRunning && toGameTime) toGameTime->onPlayTime();
    _clockWasRunning = false;
    if (jumpBool) mainMc->runtime().tweens().resumeOf(this);
    if (toWinSound._tgSoundIn) toWinSound.onContinueTipsSound();
}

// ---------------------------------------------------------------- the run

int TestGameMain::quizCount() const { return int(quizzes().size()); }

// One past the highest quiz frame, whatever the order of the table: frames 2, 5 and 3 would give
// 6. assetNeeds repeats this rule and must change with it.
int TestGameMain::resultsFrame() const {
    int f = 1; // the intro
    for (const auto& q : quizzes()) f = std::max(f, q.frame);
    return f + 1;
}

InterfaceMain* TestGameMain::quiz(int test) const {
    return test >= 1 && size_t(test) <= _live.size() ? _live[size_t(test - 1)].get() : nullptr;
}

// Gives the slot rather than the quiz, so that onNextGame can move ownership out of it. Taking the
// first filled slot relies on at most one quiz being live.
std::unique_ptr<InterfaceMain>* TestGameMain::runningSlot() {
    for (auto& s : _live)
        if (s) return &s;
    return nullptr;
}

InterfaceMain* TestGameMain::running() const {
    for (auto& s : _live)
        if (s) return s.get();
    return nullptr;
}

void TestGameMain::startQuiz(int test) {
    gameContent = unsigned(test);
    // The frame changes first, so the quiz finds its own frame's children when onStartGame gets
    // the clip.
    gameMc->gotoAndStop(quizzes()[size_t(test - 1)].frame);
    std::unique_ptr<InterfaceMain> q = _quizzes ? _quizzes(test, *this) : nullptr;
    if (!q) {
        onShowResults(); // a build without this quiz ends the run here
        return;
    }
    auto& slot = _live[size_t(test - 1)];
    // Stored before it starts, so that a call back into the driver from onStartGame already finds
    // it through running().
    slot = std::move(q);
    slot->onStartGame(gameMc);
    placeFocus();
}

// Needs the current frame to hold time_mc. A further call would replace the clock, and the results
// read the run's time from it.
void TestGameMain::onStartTime() {
    auto t = gameMc->childAs<rt::MovieClip>("time_mc");
    toGameTime = std::make_unique<tool::GameTimeMain>();
    toGameTime->onShowTime(t);
    toGameTime->onStartTime();
}

void TestGameMain::onCountAnswer(int asked, int chosen) {
    if (!mainMc) return;
    tool::ProgressLog::countInto(mainMc->record(), asked, chosen);
    tool::Practice::countInto(mainMc->record(), asked, chosen);
}

void TestGameMain::onShuffleNumbers(std::vector<int>& list, size_t k, tool::Practice::From from) {
    if (mainMc) tool::Practice::shuffle(mainMc->record(), list, k, from);
    else tool::ArrRandomMain::onRandomNum(list);
}

// Must run while the quiz is still in its slot, hence before onNextGame. Without a running quiz
// the stored scores stay as they are.
void TestGameMain::onGetGold() {
    if (gameContent < 1 || gameContent > unsigned(quizCount())) return;
    InterfaceMain* q = running();
    if (!q) return;
    size_t i = gameContent - 1;
    const int Q = quizzes()[i].questions;
    const int wrong = int(q->wrongNum);
    // Wrong answers can outnumber questions, so right answers stop at 0: of 10 questions, 3 wrong
    // leave 7 right, and 12 wrong leave 0 while wrongArr keeps the 12.
    rightArr[i] = wrong > Q ? 0 : Q - wrong;
    wrongArr[i] = wrong;
    goldArr[i] = q->onGetGold();
}

void TestGameMain::onNextGame() {
    auto* slot = runningSlot();
    if (!slot || gameContent < 1 || gameContent > unsigned(quizCount())) return;
    (*slot)->onStopGame();
    // Called from inside the quiz's own handler: released at the next tick.
    mainMc->runtime().releaseAtTickEnd(std::move(*slot)); // it called us from its own handler
    // An empty slot is what tells running() that no quiz is on; it must be clear before startQuiz
    // fills another.
    slot->reset();
    if (gameContent < unsigned(quizCount())) startQuiz(int(gameContent) + 1);
    else onShowResults();
}

// Pays 100 up to the limit, then 5 less for each span begun, down to 5 in the nineteenth span and
// 0 after it.
long long TestGameMain::onTimeGold(long long t) const {
    const long long full = getGoldSecond, step = loseSecond;
    if (t <= full) return 100;
    if (t > full + 19 * step) return 0;
    // Rounds up to whole spans, then counts from 0. With a limit of 120 and a step of 30, 150
    // seconds give 59 / 30 - 1 = 0 and pay 95, while 151 give 60 / 30 - 1 = 1 and pay 90.
    long long k = (t - full + step - 1) / step - 1; // 0 for the first span past the limit
    return 95 - 5 * k;
}

void TestGameMain::onShowResults() {
    // One past the last quiz, a value that onGetGold and onNextGame both turn away.
    gameContent = unsigned(quizCount() + 1);
    gameMc->gotoAndStop(resultsFrame());
    if (toGameTime) toGameTime->onStopTime();
    // Otherwise a resume after a pause could set the finished clock going again.
    _clockWasRunning = false;
    if (auto b = gameMc->childByName("back_btn")) {
        b->buttonMode = true;
        b->on(CLICK, this, &TestGameMain::onGetBackClickEvent);
    }
    placeFocus();
    // Undoes the sum in onStartClickEvent: a range starting at 11 gives 10 / 5 + 1 = 3, which
    // picks the list testGame3Arr. An empty range counts as 1.
    int N = numArr.empty() ? 1 : (numArr[0] - 1) / 5 + 1;
    if (N < 1 || N > 4) N = 1;
    auto text = [&](const std::string& n, const std::string& v) {
        if (auto t = gameMc->childAs<rt::TextField>(n)) t->setText(v);
    };
    long long S = 0;
    for (int k = 1; k <= quizCount(); ++k) {
        text("right_txt" + std::to_string(k), std::to_string(rightArr[size_t(k - 1)]));
        text("wrong_txt" + std::to_string(k), std::to_string(wrongArr[size_t(k - 1)]));
        S += goldArr[size_t(k - 1)];
    }
    const long long t = toGameTime ? toGameTime->allTimes : 0;
    const long long T = onTimeGold(t);
    text("getGold_txt", std::to_string(S));
    text("useTime_txt", std::to_string(t));
    text("timeGold_txt", std::to_string(T));
    text("allGold_txt", std::to_string(S + T));

    // Written through the shell's record at the moment of use.
    rt::Json& rec = mainMc->record();
    long long gold = tool::RecordField::gold(rec);
    // Only the purse is capped: 9900 plus 155 is stored as 9999, yet the screen and the saved
    // score still say 155.
    long long now = gold + S + T > 9999 ? 9999 : gold + S + T;
    rec["goldNum"] = now;
    mainMc->onGoldMcEvent(now, true, "+ " + std::to_string(S + T));
    // The shell's day is the fallback; the last entry of dateArr wins when it is text.
    std::string day = mainMc->dayText();
    if (auto it = rec.find("dateArr"); it != rec.end() && it->is_array() && !it->empty() && it->back().is_string())
        day = it->back().get<std::string>();
    const std::string key = "testGame" + std::to_string(N) + "Arr";
    // The push below needs an array, so a missing or wrongly typed list is replaced by an empty
    // one.
    if (!rec.contains(key) || !rec[key].is_array()) rec[key] = rt::Json::array();
    // These are the keys fillRows reads back, with the date as text and the others as numbers.
    // Runs are appended, so the newest is on the last page that has entries.
    rec[key].push_back({{"dateNum", day}, {"timeNum", t}, {"scoreNum", T + S}});
    // Saving waits until both the gold and the run are in the record, so one save carries both.
    mainMc->onSaveMessage("test");
    mainMc->onLoadMessage("test");
    std::vector<std::string> cheer = {"winSound", "testWinSound"};
    toWinSound.onMakeTipsSound(cheer);
}

} // namespace classes::testGame

namespace classes::testGame {

void registerGame(GameRegistry& games) {
    GameScreen s;
    s.makeDriver = [](Shell& shell, std::shared_ptr<rt::MovieClip> screen) {
        return std::make_unique<TestGameMain>(shell, std::move(screen));
    };
    auto needs = TestGameMain::assetNeeds();
    const auto& rows = quizzes();
    for (size_t k = 0; k < rows.size(); ++k) {
        // Labels count from 1, like the quiz numbers used in a run, so a need can be traced to its
        // quiz.
        auto part = assets::neededBy("quiz " + std::to_string(k + 1), rows[k].needs);
        needs.insert(needs.end(), part.begin(), part.end());
    }
    games.addGame("testGame", std::move(s), std::move(needs));
}

std::vector<assets::Need> TestGameMain::assetNeeds() {
    using assets::Need;
    const std::string S = "testGame";
    // Worked out here because resultsFrame needs an instance and this function is static.
    int results = 2;
    for (const auto& q : quizzes()) results = std::max(results, q.frame + 1);
    std::vector<Need> n = {Need::asset(S).clip().frames(results).atLeast(),
                           Need::child(S, "messageMc").clip(),
                           Need::child(S, "messageMc/title_mc").clip().frames(4).atLeast(),
                           Need::child(S, "messageMc/left_btn"),
                           Need::child(S, "messageMc/right_btn"),
                           Need::child(S, "messageMc/back_btn"),
                           Need::child(S, "back_btn").onFrame(results),
                           Need::sound("clickSound2"),
                           Need::sound("winSound"),
                           Need::sound("testWinSound")};
    for (int f = 1; f <= results; ++f) {
        // Needed on every frame since the top row is bound for the whole visit; sound_mc needs two
        // frames for its on and off pictures.
        n.push_back(Need::child(S, "sound_mc").onFrame(f).clip().frames(2).atLeast());
        n.push_back(Need::child(S, "menu_btn").onFrame(f));
        n.push_back(Need::child(S, "getBack_btn").onFrame(f));
    }
    // onStartTime looks the clock up on whichever quiz frame is showing.
    for (const auto& q : quizzes()) n.push_back(Need::child(S, "time_mc/time_txt").onFrame(q.frame).textField());
    // The four ranges and the results panel's four rows.
    for (int r = 1; r <= 4; ++r) {
        const std::string s = std::to_string(r);
        n.push_back(Need::child(S, "start_btn" + s));
        n.push_back(Need::child(S, "massage_btn" + s));
        for (const char* t : {"num_txt", "date_txt", "times_txt", "score_txt"})
            n.push_back(Need::child(S, "messageMc/" + std::string(t) + s).textField());
    }
    // Bounded by the rows the results frame has, not by the number of quizzes, as onShowResults
    // skips a text field that isn't there.
    for (int r = 1; r <= kResultRows; ++r)
        for (const char* t : {"right_txt", "wrong_txt"})
            n.push_back(Need::child(S, t + std::to_string(r)).onFrame(results).textField());
    for (const char* t : {"getGold_txt", "useTime_txt", "timeGold_txt", "allGold_txt"})
        n.push_back(Need::child(S, t).onFrame(results).textField());
    return n;
}

} // namespace classes::testGame
