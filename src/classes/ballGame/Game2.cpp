/*
 * Runs a matching stage in which the current frame of queMc sets the number of pairs. A number n
 * is frame n on an upper item and frame n + 20 on a lower one, and that gap of 20 is how a pair is
 * recognised throughout. The first tap selects an item, and a tap in the other row judges the two.
 * A right pair gets a line on the addMc layer and goes on to onNextGame, a wrong one goes to
 * onGetWrong. Judging switches input off, and the callback of the last sound takes the next step.
 */
#include "classes/ballGame/Game2.hpp"

#include "classes/tool/ArrRandomMain.hpp"
#include "runtime/Shape.hpp"

namespace classes::ballGame {

using rt::ev::CLICK;

namespace {
constexpr uint32_t kSelect = 0x00FF00;
constexpr uint32_t kLine = 0xFF7E24;
int frameOf(rt::MovieClip* m) { return m ? m->currentFrame() : 0; }
} // namespace

Game2::Game2(StageHost& main) : BallStage(main) {}

std::vector<assets::Need> Game2::assetNeeds() {
    using assets::Need;
    auto n = sharedNeeds(2);
    n.push_back(Need::child("ballGame", "queNum_mc").onFrame(2).clip().frames(3).atLeast());
    n.push_back(Need::child("ballGame", "queMc").onFrame(2).frames(3).atLeast());
    // Lower items show their number plus 20, so a number of 20 needs frame 40.
    for (const char* item : {"up_mc1", "up_mc2", "down_mc1", "down_mc2"})
        n.push_back(Need::child("ballGame", std::string("queMc/") + item + "/num_mc").onFrame(2).frames(40).atLeast());
    // The first question has only two pairs, so items 3 and 4 need not be there on every frame.
    for (const char* item : {"up_mc3", "up_mc4", "down_mc3", "down_mc4"})
        n.push_back(Need::child("ballGame", std::string("queMc/") + item + "/num_mc").anyFrame());
    // The answer display waits for timeMc to come round to frame 1 from 2 and from 35.
    n.push_back(Need::child("ballGame", "timeMc").onFrame(2).clip().playsThrough(2, 1));
    n.push_back(Need::child("ballGame", "timeMc").onFrame(2).clip().playsThrough(35, 1));
    n.push_back(Need::child("ballGame", "star_mc").onFrame(2).clip().playsThrough(2, 1));
    n.push_back(Need::child("ballGame", "clicksound").onFrame(2).clip().frames(2).atLeast());
    n.push_back(Need::asset("add_mc").clip());
    for (const char* s : {"queSound2", "wrongSound2", "doSound2"}) n.push_back(Need::sound(s));
    return n;
}


// The layer is a child of the screen clip, so it has to be taken out of its parent and not merely
// released.
Game2::~Game2() { onDropLayer(); }

void Game2::onStartGame(std::shared_ptr<rt::MovieClip> mc) {
    _gameMc = std::move(mc);
    score = 0;
    wrongNum = 0;
    // The numbers come first, because onGameInti lays out as many items as ansNum says.
    onGetArray();
    onGameInti();
    onOpening([this] { onGameNum(); });
}

// The frame of queMc is held to 1 to 3 before it indexes gameArr, so frame 3 gives gameArr[2],
// which is 4 pairs. Without the clip the first question's size is used.
void Game2::onGetArray() {
    const int q = que() ? que()->currentFrame() : 1;
    ansNum = gameArr[size_t(std::clamp(q, 1, 3) - 1)];
    _main.onShuffleNumbers(numArr, size_t(ansNum), tool::Practice::From::Front);
    onGetFrameArr();
}

// ansArr becomes a shuffled list of the positions 1 to ansNum, and upper item i shares its number
// with lower item ansArr[i - 1]. With numArr {5, 8, 3} and ansArr {3, 1, 2}, upper 1 stands on
// frame 5 and lower 3 on frame 25. As each position occurs once, no lower item is set twice or
// left out.
void Game2::onGameInti() {
    clickMc = downMc = nullptr;
    _keyBool = false;
    ansArr.clear();
    for (int i = 1; i <= ansNum; ++i) ansArr.push_back(i);
    tool::ArrRandomMain::onRandomNum(ansArr);
    for (int i = 1; i <= ansNum; ++i) {
        auto* up = item("up_mc" + std::to_string(i));
        auto* down = item("down_mc" + std::to_string(i));
        for (auto* m : {up, down}) {
            if (!m) continue;
            // onMatched switches these off for a joined pair, so a new question has to switch them
            // on again.
            m->mouseEnabled = true;
            m->mouseChildren = true;
            m->buttonMode = true;
            noGlow(numOf(m));
        }
        // If numArr is shorter than ansNum, the position itself stands in as the number.
        const int n = i <= int(numArr.size()) ? numArr[size_t(i - 1)] : i;
        if (auto* num = numOf(up)) num->gotoAndStop(n);
        if (auto* num = numOf(item("down_mc" + std::to_string(ansArr[size_t(i - 1)])))) num->gotoAndStop(n + 20);
        if (up) onShowLook(*up);
        if (down) onShowLook(*down);
    }
    // A fresh layer drops the lines of the question before.
    onNewLayer();
    onBoysRest();
    onHideNext();
    if (auto* q = clip("queNum_mc")) q->stop();
}

void Game2::onNewLayer() {
    onDropLayer();
    addMc = _main.runtime().library().createAs<rt::MovieClip>("add_mc");
    // Lines lie over the items' edges: the layer must never take a tap.
    addMc->mouseEnabled = false;
    addMc->mouseChildren = false;
    _gameMc->addChild(addMc);
}

// Does nothing when there is no layer, so it may be called at the end of a question and again from
// the destructor.
void Game2::onDropLayer() {
    if (addMc && addMc->parent()) addMc->parent()->removeChild(addMc.get());
    addMc.reset();
}

// Only the first question is spoken, and input opens when its sound has ended. Later questions
// open input at once.
void Game2::onGameNum() {
    if (auto* b = clip("backwards_mc")) b->gotoAndStop(1);
    if (que() && que()->currentFrame() == 1) toSound.onMakeTipsSound("queSound2", [this] { onAddEvent(true); });
    else onAddEvent(true);
}

// Attaching and detaching both walk 1 to ansNum, so a detach made after ansNum had shrunk would
// leave listeners behind.
void Game2::onControls(bool attach) {
    for (int i = 1; i <= ansNum; ++i) {
        if (auto* up = item("up_mc" + std::to_string(i)))
            attach ? up->on(CLICK, this, &Game2::onUpClickEvent) : up->off(CLICK, this, &Game2::onUpClickEvent);
        if (auto* down = item("down_mc" + std::to_string(i)))
            attach ? down->on(CLICK, this, &Game2::onDownClickEvent) : down->off(CLICK, this, &Game2::onDownClickEvent);
    }
}

void Game2::onClearGlows() {
    for (int i = 1; i <= ansNum; ++i) {
        noGlow(numOf(item("up_mc" + std::to_string(i))));
        noGlow(numOf(item("down_mc" + std::to_string(i))));
    }
}

// Clears the glow in one row only, so the choice in the other row stays visible. Tapping a second
// item of the same row therefore moves the selection.
void Game2::onSelect(rt::MovieClip* m, bool upper) {
    for (int i = 1; i <= ansNum; ++i) noGlow(numOf(item((upper ? "up_mc" : "down_mc") + std::to_string(i))));
    (upper ? clickMc : downMc) = m;
    glow(numOf(m), kSelect, 12, 12, 7);
}

// Takes the joined pair out of play. Both click handlers turn away an item whose mouseChildren is
// false, so a matched item can't be selected again in this question.
void Game2::onMatched(rt::MovieClip& up, rt::MovieClip& down) {
    onAddEvent(false);
    clickBool = false;
    for (auto* m : {&up, &down}) {
        m->mouseEnabled = false;
        m->mouseChildren = false;
    }
    onBoys("right");
    onPlayStar(clip("star_mc"));
    onAddLine(up, down);
}

void Game2::onUpClickEvent(rt::Event* e) {
    auto* u = dynamic_cast<rt::MovieClip*>(control(e));
    if (!u || !u->mouseChildren || !_keyBool) return;
    onClickSound();
    // Nothing is chosen below yet, so this tap only selects. Input stays off while the number is
    // spoken.
    if (!downMc) {
        onSelect(u, true);
        onAddEvent(false);
        speak(frameOf(numOf(u)), [this] { onAddEvent(true); });
        return;
    }
    // The number already selected goes first and the tapped one second. A lower item on frame 28
    // is reported as 8.
    _main.onCountAnswer(frameOf(numOf(downMc)) - 20, frameOf(numOf(u)));
    if (frameOf(numOf(downMc)) == frameOf(numOf(u)) + 20) {
        glow(numOf(u), kSelect, 12, 12, 7);
        rt::MovieClip* l = downMc;
        onMatched(*u, *l);
        markRight(numOf(u));
        markRight(numOf(l));
        auto list = spokenNumber(frameOf(numOf(u)));
        list.push_back(praiseSound());
        toMoreSound.onMakeTipsSound(list, [this] { onNextGame(); });
        return;
    }
    onAddEvent(false);
    // Both selections stay set while the wrong pair is shown; the callback in onGetWrong clears
    // them.
    onSelect(u, true);
    markWrong(numOf(u));
    speak(frameOf(numOf(u)), [this] { onGetWrong(); });
}

// Mirrors onUpClickEvent, except that the lower number is not spoken: a first tap selects and
// leaves input on, and a right pair gets the praise alone.
void Game2::onDownClickEvent(rt::Event* e) {
    auto* l = dynamic_cast<rt::MovieClip*>(control(e));
    if (!l || !l->mouseChildren || !_keyBool) return;
    onClickSound();
    if (!clickMc) {
        onSelect(l, false);
        return;
    }
    _main.onCountAnswer(frameOf(numOf(clickMc)), frameOf(numOf(l)) - 20);
    if (frameOf(numOf(clickMc)) == frameOf(numOf(l)) - 20) {
        glow(numOf(l), kSelect, 12, 12, 7);
        onMatched(*clickMc, *l);
        markRight(numOf(clickMc));
        markRight(numOf(l));
        toSound.onMakeTipsSound(praiseSound(), [this] { onNextGame(); });
        return;
    }
    onAddEvent(false);
    onSelect(l, false);
    markWrong(numOf(l));
    onGetWrong();
}

// The bounds give the heights and the items' origins give the x positions. An upper item with y
// 100 and height 60 starts the line at 160.
void Game2::onAddLine(rt::MovieClip& up, rt::MovieClip& down) {
    if (!addMc) return;
    // From just below the upper ball to just above the lower one, each point
    // taken through the items' own placement into the layer's space.
    const rt::Rect u = up.boundsIn(addMc.get()), d = down.boundsIn(addMc.get());
    const rt::Point uc = addMc->globalToLocal(up.localToGlobal({0, 0}));
    const rt::Point dc = addMc->globalToLocal(down.localToGlobal({0, 0}));
    auto line = std::make_shared<rt::Shape>();
    line->lineStyle(8, kLine, 1);
    line->moveTo(uc.x, u.y + u.h);
    line->lineTo(dc.x, d.y);
    addMc->addChild(line);
}

void Game2::onGetWrong() {
    clickBool = false;
    onBoys("wrong");
    ++wrongNum;
    // wrongNum counts over the whole question and not per pair: two misses on one pair and one on
    // the next already bring up the answer.
    if (wrongNum < 3) {
        toSound.onMakeTipsSound("wrongSound2", [this] {
            clickMc = downMc = nullptr;
            onBoysRest();
            onClearGlows();
            onAddEvent(true);
        });
        return;
    }
    toSound.onMakeTipsSound("doSound2", [this] { onLoseGame(); });
}

// Starts from an empty layer, so the child's own lines are drawn anew with the rest, then queues
// the pairs in the order of the upper row. The break gives each upper item at most one partner.
void Game2::onLoseGame() {
    onClearGlows();
    onNewLayer();
    getArr.clear();
    for (int i = 1; i <= ansNum; ++i) {
        auto* up = item("up_mc" + std::to_string(i));
        for (int j = 1; j <= ansNum; ++j) {
            auto* down = item("down_mc" + std::to_string(j));
            if (up && down && frameOf(numOf(down)) == frameOf(numOf(up)) + 20) {
                getArr.push_back({up, down, frameOf(numOf(up))});
                break;
            }
        }
    }
    onWrongLineSound();
}

// Shows one pair per call and calls itself again when timeMc is back on frame 1. Each call takes a
// pair off getArr, so the chain ends with the offer to go on, even when timeMc is missing and the
// calls follow directly.
void Game2::onWrongLineSound() {
    _timeWait = false;
    if (getArr.empty()) {
        onOfferNext();
        return;
    }
    const Pair p = getArr.front();
    getArr.erase(getArr.begin());
    onAddLine(*p.up, *p.down);
    speak(p.num);
    onPlayStar(clip("star_mc"));
    auto* time = clip("timeMc");
    if (!time) {
        onWrongLineSound();
        return;
    }
    auto* up1 = numOf(item("up_mc1"));
    // The number on the first upper item picks the start for every pair of the question: 7 starts
    // at frame 35, 14 at frame 2.
    time->gotoAndPlay(up1 && up1->currentFrame() < 11 ? 35 : 2);
    _timeWait = true;
    toFrame.onFrame(*time, tool::PlayToFrame::Target::toFrame(1), [this] { onWrongLineSound(); });
}

// _timeWait stays true here, which is how onPlayWaits knows that there is a wait to take up again.
void Game2::onStopWaits() {
    auto* time = clip("timeMc");
    if (_timeWait && time) toFrame.onStopMcEnter(*time);
}

void Game2::onPlayWaits() {
    auto* time = clip("timeMc");
    if (_timeWait && time) {
        if (time->currentFrame() == 1) { // it had just come round
            onWrongLineSound();
            return;
        }
        toFrame.onFrame(*time, tool::PlayToFrame::Target::toFrame(1), [this] { onWrongLineSound(); });
    }
}

// score counts the joined pairs, so with ansNum 3 the first two calls reopen input and the third
// ends the question. beforeNextStep sets score to ansNum - 1, so that the next call here ends it
// whatever was joined.
void Game2::onNextGame() {
    ++score;
    onClearGlows();
    clickMc = downMc = nullptr;
    onBoysRest();
    onStopItemsMc();
    if (score < ansNum) {
        onAddEvent(true);
        return;
    }
    auto* q = que();
    if (!q || q->currentFrame() >= 3) {
        _main.onGetGold();
        onDropLayer();
        _main.onAddClickBallGame();
        return;
    }
    _main.onGetGold();
    onDropLayer();
    score = 0;
    wrongNum = 0;
    // queMc must move on before onGetArray, which reads its frame to size the next question.
    q->nextFrame();
    onGetArray();
    onGameInti();
    if (auto* n = clip("queNum_mc")) n->nextFrame();
    _main.onGetGameFilters();
    onGameNum();
}

} // namespace classes::ballGame
