/*
 * Fills a progress screen from a child's saved record and lets a grown-up change two settings on
 * it. The constructor hooks up the buttons, settles which child is shown, and then onShowRecord
 * reads the record and passes it to the show methods. Static helpers turn counts, seconds and
 * results into frames, wording and plot points, and the show methods put these into the clips. The
 * click handlers change the stored value first and redraw their own part from it afterwards.
 * Redrawing can be repeated, because each show method also blanks or removes what an earlier
 * record left behind.
 */
#include "classes/parents/ParentsMain.hpp"

#include "classes/KeyRows.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "classes/GameRegistry.hpp"
#include "classes/tool/DayText.hpp"
#include "runtime/Shape.hpp"
#include "runtime/TextField.hpp"

namespace classes::parents {

using tool::ProgressLog;

// The four ranges' colours in the plot, as the legend draws them.
static const unsigned kSeries[4] = {0x2936AA, 0x00A17E, 0xBC5FFD, 0xF8051B};

// back_btn has to be in the clip, as it is used without a test, while practice_btn and limit_btn
// are hooked up when found. The listeners are registered with this as their owner, which is how
// onLeave finds them again.
ParentsMain::ParentsMain(Shell& shell, std::shared_ptr<rt::MovieClip> screen) : mainMc(shell), gameMc(std::move(screen)) {
    auto back = gameMc->childByName("back_btn");
    back->buttonMode = true;
    back->on(rt::ev::CLICK, this, &ParentsMain::onBackClickEvent);
    if (auto sw = gameMc->childByName("practice_btn")) {
        sw->buttonMode = true;
        sw->on(rt::ev::CLICK, this, &ParentsMain::onPracticeClickEvent);
    }
    // The child who plays is shown first; before any is picked, the first.
    const auto kids = mainMc.childCards();
    // none_of is also true for an empty list, so the second test keeps front() from being called
    // when there are no children. A current id that is no longer in the list counts as none
    // picked. This has to come before onShowRecord, which reads mainMc.record().
    if (std::none_of(kids.begin(), kids.end(), [&](const ChildCard& c) { return c.id == mainMc.currentChild(); }) &&
        !kids.empty())
        mainMc.onViewChild(kids.front().id);
    onShowRecord();
    if (auto b = gameMc->childByName("limit_btn")) {
        b->buttonMode = true;
        b->on(rt::ev::CLICK, this, &ParentsMain::onLimitClickEvent);
    }
    onShowLimit();
    listenPanel();
}

// The log is read once and shared by the tiles, the pairs and the time, while the plot and the
// practice panel work from the record itself.
void ParentsMain::onShowRecord() {
    const ProgressLog log = ProgressLog::read(mainMc.record());
    onShowNumbers(log);
    onShowPairs(log);
    onShowPlot(quizPlot(mainMc.record()));
    // This run's seconds count too, saved or not yet.
    text("played_txt", "Time played: " + timeText(log.secondsPlayed() + mainMc.unsavedSeconds()));
    onShowPractice();
    onShowChild();
}

ParentsMain::~ParentsMain() = default;

// Zero and below both read as no limit; 15 gives "Play a day: 15 min".
std::string ParentsMain::limitText(int minutes) {
    return minutes > 0 ? "Play a day: " + std::to_string(minutes) + " min" : "Play a day: no limit";
}

void ParentsMain::onShowLimit() { text("limit_btn/limit_txt", limitText(mainMc.playLimit())); }

// next starts as 0 and is replaced when the current limit has a successor in the list: 30 gives
// 45. 60 has none, since the loop stops one short of the end to keep i + 1 in range, so it goes
// round to 0. A stored limit that is not in the list also goes to 0.
void ParentsMain::onLimitClickEvent(rt::Event*) {
    static constexpr int kChoices[] = {0, 15, 30, 45, 60};
    toSound.onMakeTipsSound("clickSound");
    const int now = mainMc.playLimit();
    int next = kChoices[0];
    for (size_t i = 0; i + 1 < std::size(kChoices); ++i)
        if (kChoices[i] == now) next = kChoices[i + 1];
    mainMc.setPlayLimit(next);
    onShowLimit();
}

// The path may lead through nested clips, as in "limit_btn/limit_txt". A path that leads to
// nothing, or to something other than a text field, makes the cast null and the call does nothing.
void ParentsMain::text(const std::string& path, const std::string& t) {
    if (auto* f = dynamic_cast<rt::TextField*>(childPath(gameMc.get(), path))) f->setText(t);
}

// The bounds belong to the better frame: 4 right of 5 is 0.8 and gives 4, 1 of 2 is 0.5 and gives
// 3, 1 of 3 gives 2. Returning early when nothing was asked also avoids dividing by zero.
int ParentsMain::tileFrame(const tool::NumberTally& t) {
    const long long asked = t.right + t.wrong;
    if (asked <= 0) return 1;
    const double share = double(t.right) / double(asked);
    return share >= MOSTLY_RIGHT ? 4 : share >= GETTING_THERE ? 3 : 2;
}

// Seconds are cut down to whole minutes, and minutes after an hour get two digits: 3900 s is 65
// min and reads "1 h 05 min", while 300 s reads "5 min".
std::string ParentsMain::timeText(long long s) {
    if (s <= 0) return "none yet";
    if (s < 60) return "under a minute";
    const long long min = s / 60, h = min / 60;
    if (h == 0) return std::to_string(min) + " min";
    return std::to_string(h) + " h " + (min % 60 < 10 ? "0" : "") + std::to_string(min % 60) + " min";
}

void ParentsMain::onShowNumbers(const ProgressLog& log) {
    for (int n = ProgressLog::LOW; n <= ProgressLog::HIGH; ++n) {
        auto tile = gameMc->childAs<rt::MovieClip>("num_mc" + std::to_string(n));
        if (!tile) continue;
        const auto& t = log.number(n);
        // The frame drives the rest of the tile too: the ink colour below, and whether a count is
        // written, since frame 1 means there are no answers to count.
        const int frame = tileFrame(t);
        tile->gotoAndStop(frame);
        // White on the two dark tiles, brown on the light ones.
        const unsigned ink = frame == 2 || frame == 4 ? 0xFFFFFF : 0x5A3A10;
        for (const char* f : {"num_txt", "count_txt"})
            if (auto tf = tile->childAs<rt::TextField>(f)) {
                // The format is taken, given the new colour and set again, so its other settings
                // stay as the clip has them.
                rt::TextDef d = tf->format();
                d.color = ink;
                tf->setFormat(d);
            }
        tile->childAs<rt::TextField>("num_txt")->setText(std::to_string(n));
        tile->childAs<rt::TextField>("count_txt")
            ->setText(frame == 1 ? "" : std::to_string(t.right) + " of " + std::to_string(t.right + t.wrong));
    }
}

// Goes through all PAIRS rows and not just the pairs found, so that rows filled for another child
// are blanked. A pair reads chosen first: 6 picked when 9 was asked is "6 for 9".
void ParentsMain::onShowPairs(const ProgressLog& log) {
    const auto pairs = log.confusedPairs(PAIRS);
    for (size_t i = 0; i < PAIRS; ++i) {
        const std::string k = std::to_string(i + 1);
        if (i < pairs.size()) {
            const auto& p = pairs[i];
            text("pair_txt" + k, std::to_string(p.chosen) + " for " + std::to_string(p.asked));
            text("pairNum_txt" + k, p.times == 1 ? "once" : std::to_string(p.times) + " times");
        } else {
            text("pair_txt" + k, "");
            text("pairNum_txt" + k, "");
        }
    }
    // An empty list of pairs has two meanings, so the log is asked as well: nothing answered yet,
    // or answers without a mix-up.
    if (!pairs.empty()) text("pairsEmpty_txt", "");
    else if (log.empty()) text("pairsEmpty_txt", "Nothing counted yet.\nPlay a few games together,\nand this page fills in.");
    else text("pairsEmpty_txt", "No mix-ups so far.");
}

namespace {

// Ordered by year, then month, then day, so a map keyed by it runs from oldest to newest. quizPlot
// relies on that both to drop the oldest days and to number the rest.
struct Day {
    int y, m, d;
    bool operator<(const Day& o) const { return std::tie(y, m, d) < std::tie(o.y, o.m, o.d); }
};

bool parseDay(const std::string& s, Day& out) { return tool::parseDay(s, out.y, out.m, out.d); }

// Tries 10, 15, 20, 30, 40, 50, 60, 80, then 100, 150 and so on, and returns the first that is not
// below best: 35 gives 40 and 90 gives 100. NaN would fail every comparison and never leave the
// loop; quizPlot keeps it out with its isfinite test.
double roundTop(double best) {
    for (double step = 10;; step *= 10)
        for (double f : {1.0, 1.5, 2.0, 3.0, 4.0, 5.0, 6.0, 8.0})
            if (f * step >= best) return f * step;
}

} // namespace

// Works in two passes: the four result arrays are first merged into one map by day, then the
// newest days are turned into labels and points. A point's day is its place among the days that
// have results, not a calendar distance, so 3 March and 9 March become neighbours 0 and 1.
ParentsMain::QuizPlot ParentsMain::quizPlot(const rt::Json& record, size_t days) {
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Best gold per range and day; entries that are not results are skipped.
    std::map<Day, std::array<double, 4>> best;
    if (record.is_object())
        for (int r = 0; r < 4; ++r) {
            auto it = record.find("testGame" + std::to_string(r + 1) + "Arr");
            if (it == record.end() || !it->is_array()) continue;
            for (const auto& e : *it) {
                if (!e.is_object()) continue;
                auto date = e.find("dateNum"), score = e.find("scoreNum");
                Day d;
                if (date == e.end() || !date->is_string() || !parseDay(date->get<std::string>(), d)) continue;
                if (score == e.end() || !score->is_number()) continue;
                const double g = score->get<double>();
                // Negative gold has to be dropped, because -1 marks a range without a result in
                // the map.
                if (!std::isfinite(g) || g < 0) continue;
                // try_emplace leaves an existing day alone, so only a new one is filled with -1.
                // Zero would not do as the mark, as it is a real score. Results of 12 and 20 for
                // one range on one day leave 20.
                auto [slot, fresh] = best.try_emplace(d);
                if (fresh) slot->second.fill(-1);
                slot->second[size_t(r)] = std::max(slot->second[size_t(r)], g);
            }
        }
    QuizPlot p;
    // With 13 days and a limit of 10 the first 3 are skipped. Comparing before subtracting keeps
    // the unsigned difference from wrapping when there are fewer.
    auto from = best.begin();
    if (best.size() > days) std::advance(from, best.size() - days);
    double most = 0;
    for (auto it = from; it != best.end(); ++it) {
        const size_t i = p.days.size();
        p.days.push_back(std::to_string(it->first.d) + " " + months[it->first.m - 1]);
        // A range not played on a day gets no point there, so its line runs straight on to its
        // next result.
        for (size_t r = 0; r < 4; ++r)
            if (it->second[r] >= 0) {
                p.series[r].push_back({i, it->second[r]});
                most = std::max(most, it->second[r]);
            }
    }
    // The top is at least 10 once there is a day, even if every result is 0, so onShowPlot can
    // divide by it. Without days it stays 0, and onShowPlot returns before dividing.
    if (!p.days.empty()) p.top = roundTop(std::max(most, 1.0));
    return p;
}

void ParentsMain::onShowPlot(const QuizPlot& p) {
    auto box = gameMc->childAs<rt::Container>("plot_mc");
    if (!box) return;
    // Just the shapes and labels recorded by the last call are taken out, so whatever else plot_mc
    // holds stays. Anything added to the box further down must go into _plotDrawn as well, or it
    // would remain under the next plot.
    for (auto& d : _plotDrawn) box->removeChild(d.get());
    _plotDrawn.clear();
    // The first day's label as the clip has it, before a one-day plot centres it.
    if (auto f = dynamic_cast<rt::TextField*>(childPath(gameMc.get(), "plotFirst_txt"))) {
        // Stored on the first call only, while the field is still untouched. Later calls put it
        // back, so the centring done for a child with one day does not carry over to a child with
        // several.
        if (!_firstDay) _firstDay = std::make_pair(f->format(), f->x);
        f->setFormat(_firstDay->first);
        f->x = _firstDay->second;
    }
    if (p.days.empty()) {
        text("plotEmpty_txt", "No quiz played yet. Results appear here after each finished quiz.");
        for (const char* t : {"plotTop_txt", "plotZero_txt", "plotFirst_txt", "plotLast_txt"}) text(t, "");
        return;
    }
    text("plotEmpty_txt", "");
    // Spreads the days evenly from edge to edge: three days fall at 130, 540 and 950. A single day
    // would divide by zero, so it goes to the middle, 540.
    auto x = [&](size_t day) {
        return p.days.size() == 1 ? (PLOT_LEFT + PLOT_RIGHT) / 2
                                  : PLOT_LEFT + double(day) * (PLOT_RIGHT - PLOT_LEFT) / double(p.days.size() - 1);
    };
    // The stage's y grows downwards, so gold is subtracted from the bottom: 0 lies at 700, half
    // the top at 630 and the top at 560.
    auto y = [&](double g) { return PLOT_BOTTOM - g / p.top * (PLOT_BOTTOM - PLOT_TOP); };
    auto grid = std::make_shared<rt::Shape>();
    grid->lineStyle(2, 0xE6DCC6);
    for (double f : {0.5, 1.0}) {
        grid->moveTo(PLOT_LEFT - 20, y(p.top * f));
        grid->lineTo(PLOT_RIGHT + 20, y(p.top * f));
    }
    grid->lineStyle(3, 0xB8A888);
    grid->moveTo(PLOT_LEFT - 20, PLOT_BOTTOM);
    grid->lineTo(PLOT_RIGHT + 20, PLOT_BOTTOM);
    for (size_t d = 0; d < p.days.size(); ++d) { // a tick for each day
        grid->moveTo(x(d), PLOT_BOTTOM);
        grid->lineTo(x(d), PLOT_BOTTOM + 6);
    }
    box->addChild(grid);
    _plotDrawn.push_back(grid);
    for (size_t r = 0; r < 4; ++r) {
        if (p.series[r].empty()) continue;
        auto s = std::make_shared<rt::Shape>();
        s->lineStyle(4, kSeries[r]);
        // The first point only places the pen; a line from there would start at the wrong spot.
        for (size_t i = 0; i < p.series[r].size(); ++i) {
            const auto& [day, g] = p.series[r][i];
            i == 0 ? s->moveTo(x(day), y(g)) : s->lineTo(x(day), y(g));
        }
        s->lineStyle(13, kSeries[r]); // a round dot on each result
        for (const auto& [day, g] : p.series[r]) {
            // A segment of 0.01 is enough for the 13 wide stroke to leave a dot. For a range with
            // one result this dot is all that shows, since the line above never got a second
            // point.
            s->moveTo(x(day), y(g));
            s->lineTo(x(day) + 0.01, y(g));
        }
        box->addChild(s);
        _plotDrawn.push_back(s);
    }
    char top[32];
    std::snprintf(top, sizeof top, "%.0f", p.top);
    text("plotTop_txt", top);
    text("plotZero_txt", "0");
    text("plotFirst_txt", p.days.front());
    // With one day the front and the back are the same, so the last label is left empty.
    text("plotLast_txt", p.days.size() > 1 ? p.days.back() : "");
    // The days between the first and the last, each under its tick.
    auto first = dynamic_cast<rt::TextField*>(childPath(gameMc.get(), "plotFirst_txt"));
    if (first && p.days.size() == 1) { // one day: its label under its dot, in the middle
        rt::TextDef f = first->format();
        f.align = rt::TextDef::Align::Center;
        first->setFormat(f);
        // x() counts inside plot_mc, but this label lies beside the box in gameMc, so the box's
        // own x is added. Half the width is taken off to centre it.
        first->x = box->x + x(0) - f.width / 2;
    }
    // Starts after the first day and stops before the last, which have fields of their own: four
    // days give day_txt2 and day_txt3. These labels are children of the box, so x(d) needs no
    // offset. They borrow the format of the first label, and none are made if that is absent.
    for (size_t d = 1; first && d + 1 < p.days.size(); ++d) {
        rt::TextDef f = first->format();
        f.width = 80;
        f.align = rt::TextDef::Align::Center;
        f.text = p.days[d];
        auto label = std::make_shared<rt::TextField>(f);
        label->name = "day_txt" + std::to_string(d + 1);
        label->x = x(d) - f.width / 2;
        label->y = first->y;
        label->mouseEnabled = false;
        box->addChild(label);
        _plotDrawn.push_back(label);
    }
}

// Expects the days oldest first and keeps the last ones: five days with most at 4 start from index
// 1.
std::string ParentsMain::daysText(const std::vector<tool::Practice::DayTally>& days, size_t most) {
    std::string out;
    const size_t from = days.size() > most ? days.size() - most : 0;
    for (size_t i = from; i < days.size(); ++i) {
        const auto& d = days[i];
        const std::string when = tool::dayText(d.day);
        if (!out.empty()) out += "  \u00b7  ";
        out += when + ": " + std::to_string(d.right) + " of " + std::to_string(d.right + d.wrong);
    }
    // How it moved: the newest day's share of right answers against the oldest shown.
    if (days.size() - from >= 2) {
        auto share = [](const tool::Practice::DayTally& d) {
            const double n = double(d.right) + double(d.wrong);
            return n > 0 ? double(d.right) / n : 0.0;
        };
        const double moved = share(days.back()) - share(days[from]);
        out += moved >= TREND ? "  \u2014  more right" : moved <= -TREND ? "  \u2014  fewer right" : "  \u2014  about the same";
    }
    return out;
}

void ParentsMain::onShowPractice() {
    const tool::Practice p = tool::Practice::read(mainMc.record());
    if (auto sw = gameMc->childAs<rt::MovieClip>("practice_btn")) sw->gotoAndStop(p.on() ? 2 : 1);
    auto panel = gameMc->childAs<rt::MovieClip>("practice_mc");
    if (!panel) return;
    panel->visible = p.on();
    // The panel and the plot take turns, so exactly one of them is visible. Without a panel the
    // method has already returned and the plot is left as it was.
    if (auto plot = gameMc->childByName("plot_mc")) plot->visible = !p.on();
    const auto nums = p.practised(PRACTISED);
    // Every row is written, and those past the end of nums become empty. A number that is being
    // practised but has no days yet gets a sentence in place of a blank row.
    for (size_t i = 0; i < PRACTISED; ++i) {
        const std::string k = std::to_string(i + 1);
        const bool row = i < nums.size();
        std::string days;
        if (row) {
            days = daysText(p.days(nums[i]));
            if (days.empty()) days = "not asked since practice began";
        }
        text("practice_mc/practiceNum_txt" + k, row ? std::to_string(nums[i]) : "");
        text("practice_mc/practiceDays_txt" + k, days);
    }
    text("practice_mc/practiceEmpty_txt",
         nums.empty() ? "Nothing hard to practise yet.\nNumbers the child often gets wrong or mixes up will show here." : "");
}

void ParentsMain::onPracticeClickEvent(rt::Event*) {
    toSound.onMakeTipsSound("clickSound");
    // The new state is the opposite of what the record says, not of what the button shows. The
    // record is changed before the save, and onShowPractice comes last so that it draws what the
    // record holds after both calls.
    tool::Practice::setOn(mainMc.record(), !tool::Practice::isOn(mainMc.record()));
    mainMc.onSaveMessage("test");
    mainMc.onLoadMessage("test");
    onShowPractice();
}

void ParentsMain::onBackClickEvent(rt::Event*) {
    // The listener comes off before the dispatch, so another click on the button cannot send
    // "backLobby" a second time.
    gameMc->childByName("back_btn")->off(rt::ev::CLICK, this, &ParentsMain::onBackClickEvent);
    gameMc->dispatch("backLobby"); // the shell clicks and builds the home menu
}

void ParentsMain::onLeave() { gameMc->offAllInTree(this); }

// Three controls in a row: back, the play limit, the practice switch; Right
// and Left move along it. Up from back reaches the child shown, whose
// Right goes on to the limit and Left and Down back. Enter on back goes back, on the
// child opens the children's panel, on the others acts. The panel has rows
// of its own while it is open.
FocusMap ParentsMain::keyRows() {
    using namespace rt::key;
    // The third function is the condition for these rows: they hold while the children's panel is
    // closed. panelRows then adds its own to the same map.
    KeyRows<ParentsMain> r{[this]() -> rt::DisplayObject* { return gameMc.get(); }, [this] { return this; },
                           [](ParentsMain& p) { return !p.panelOpen(); }, "", {}};
    r.move("back_btn", RIGHT, "limit_btn");
    r.move("limit_btn", RIGHT, "practice_btn");
    r.move("practice_btn", LEFT, "limit_btn");
    r.move("limit_btn", LEFT, "back_btn");
    r.move("back_btn", UP, "child_btn");
    r.move("child_btn", LEFT, "back_btn");
    r.move("child_btn", DOWN, "back_btn");
    r.move("child_btn", RIGHT, "limit_btn");
    r.call("child_btn", ENTER, &ParentsMain::onChildClickEvent, "onChildClickEvent", nullptr, "", true);
    r.call("limit_btn", ENTER, &ParentsMain::onLimitClickEvent, "onLimitClickEvent");
    r.call("practice_btn", ENTER, &ParentsMain::onPracticeClickEvent, "onPracticeClickEvent");
    r.call("back_btn", ENTER, &ParentsMain::onBackClickEvent, "onBackClickEvent", nullptr, "", true);
    panelRows(r.rows);
    return r.rows;
}

rt::DisplayObject* ParentsMain::firstControl() { return gameMc->childByName("back_btn").get(); }

// Static, so that registerGame can hand over the list before a screen exists. The names have to
// match the paths used by the show methods, and the row counts come from the same constants, so a
// renamed field or an added row must be right in both places.
std::vector<assets::Need> ParentsMain::assetNeeds() {
    using assets::Need;
    const std::string S = "parentsView";
    std::vector<Need> n = {Need::asset(S).clip(), Need::child(S, "back_btn"), Need::child(S, "plot_mc").clip(),
                           Need::sound("clickSound"), Need::child(S, "practice_btn").clip().frames(2),
                           Need::child(S, "practice_mc").clip(), Need::child(S, "limit_btn").clip(),
                           Need::child(S, "limit_btn/limit_txt").textField()};
    for (size_t i = 1; i <= PRACTISED; ++i)
        for (const char* t : {"practiceNum_txt", "practiceDays_txt"})
            n.push_back(Need::child(S, "practice_mc/" + std::string(t) + std::to_string(i)).textField());
    n.push_back(Need::child(S, "practice_mc/practiceEmpty_txt").textField());
    for (const char* t : {"played_txt", "pairsEmpty_txt", "plotTop_txt", "plotZero_txt", "plotFirst_txt", "plotLast_txt",
                          "plotEmpty_txt"})
        n.push_back(Need::child(S, t).textField());
    for (size_t i = 1; i <= PAIRS; ++i) {
        n.push_back(Need::child(S, "pair_txt" + std::to_string(i)).textField());
        n.push_back(Need::child(S, "pairNum_txt" + std::to_string(i)).textField());
    }
    // The child shown and the children's panel.
    n.push_back(Need::child(S, "child_btn/face_mc").clip().frames(ANIMALS));
    for (const char* t : {"child_btn/childName_txt", "child_btn/childHint_txt", "family_mc/name_txt",
                          "family_mc/sure_mc/sure_txt"})
        n.push_back(Need::child(S, t).textField());
    for (const char* c : {"family_mc/add_btn", "family_mc/addHint_txt", "family_mc/name_btn", "family_mc/remove_btn",
                          "family_mc/done_btn", "family_mc/sure_mc/yes_btn", "family_mc/sure_mc/no_btn"})
        n.push_back(Need::child(S, c));
    n.push_back(Need::child(S, "family_mc/face_mc").clip().frames(ANIMALS));
    n.push_back(Need::child(S, "family_mc/sure_mc").clip());
    for (int i = 1; i <= KIDS; ++i) {
        const std::string k = "family_mc/kid_btn" + std::to_string(i);
        n.push_back(Need::child(S, k).clip().frames(2));
        n.push_back(Need::child(S, k + "/face_mc").clip().frames(ANIMALS));
        n.push_back(Need::child(S, k + "/name_txt").textField());
    }
    for (int i = 1; i <= ANIMALS; ++i) {
        const std::string a = "family_mc/animal_btn" + std::to_string(i);
        n.push_back(Need::child(S, a).clip().frames(2));
        n.push_back(Need::child(S, a + "/face_mc").clip().frames(ANIMALS));
    }
    for (int k = ProgressLog::LOW; k <= ProgressLog::HIGH; ++k) {
        const std::string tile = "num_mc" + std::to_string(k);
        // Four frames, one for each value tileFrame can return.
        n.push_back(Need::child(S, tile).clip().frames(4));
        n.push_back(Need::child(S, tile + "/num_txt").textField());
        n.push_back(Need::child(S, tile + "/count_txt").textField());
    }
    return n;
}

void registerGame(GameRegistry& games) {
    GameScreen s;
    s.firstFocus = "back_btn";
    s.fromHome = false; // opened past the grown-ups' gate only
    s.atLimit = GameScreen::AtLimit::Never;
    // The driver keeps a reference to the shell and not a copy, so the shell has to outlive it.
    s.makeDriver = [](Shell& shell, std::shared_ptr<rt::MovieClip> screen) {
        return std::make_unique<ParentsMain>(shell, std::move(screen));
    };
    games.addGame("parentsView", std::move(s), ParentsMain::assetNeeds());
}

} // namespace classes::parents
