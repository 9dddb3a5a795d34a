// The test game by the remote, with REMOTE_EVERYWHERE: the top row on every
// frame, the intro's tiles and trophies, the results panel, each quiz's
// controls while it listens, and the results' home button. Enter is a tap
// on the focused control, so it does only what a tap would do then.
#include "classes/DeploySettings.hpp"
#include "classes/KeyRows.hpp"
#include "classes/testGame/Game.hpp"
#include "classes/testGame/Game2.hpp"
#include "classes/testGame/Game3.hpp"
#include "classes/testGame/Game4.hpp"
#include "classes/testGame/Quizzes.hpp"
#include "classes/testGame/TestGameMain.hpp"
#include "runtime/Event.hpp"

namespace classes::testGame {

namespace {

using namespace rt::key;

std::string k(const std::string& name, int n) { return name + std::to_string(n); }

// A quiz's rows: they hold while it is the quiz running at its place and
// listens on its controls.
template <class Q> struct QuizKeys {
    TestGameMain& d;
    KeyRows<Q> r;

    QuizKeys(TestGameMain& driver, int place)
        : d(driver),
          r{[&driver]() -> rt::DisplayObject* { return driver.gameMc.get(); },
            [&driver, place]() -> Q* { return driver.everywhere() ? dynamic_cast<Q*>(driver.quiz(place)) : nullptr; },
            [](Q& q) { return q.clickBool; }, "while quiz " + std::to_string(place) + " listens", {}} {}

    std::function<bool(Q&)> shown(const std::string& path) const {
        return [screen = r.root, path](Q&) {
            rt::DisplayObject* c = screen() ? childPath(screen(), path) : nullptr;
            return c && c->visible;
        };
    }
    // Left and Right along a row, left to right, onto controls shown.
    void along(const std::vector<std::string>& row) {
        for (size_t i = 0; i + 1 < row.size(); ++i) {
            r.move(row[i], RIGHT, row[i + 1], shown(row[i + 1]), row[i + 1] + " shown");
            r.move(row[i + 1], LEFT, row[i], shown(row[i]), row[i] + " shown");
        }
    }
    // Up or Down to the first of `to` that is shown.
    void toShown(const std::string& from, int key, const std::vector<std::string>& to) {
        for (size_t i = 0; i + 1 < to.size(); ++i) r.move(from, key, to[i], shown(to[i]), to[i] + " shown");
        r.move(from, key, to.back());
    }
    void taps(const std::vector<std::string>& controls) {
        for (const auto& c : controls) r.click(c);
    }
    // Next: its tap, then the focus on the first control of what follows
    // (the next question, or the next quiz, or the results).
    void next(const std::string& path) {
        r.act(path, ENTER, "a tap, then the first control shown",
              [&d = d](Q&, rt::DisplayObject& focus) {
                  if (tapByKey(focus)) d.placeFocus();
              },
              nullptr, "", true);
    }
    // The bottom row: replay, clear where the quiz has one, sure, next.
    // up[i] is where Up goes from the i-th of them (empty: rows of its own).
    void bottom(const std::vector<std::string>& row, const std::vector<std::string>& up) {
        along(row);
        for (size_t i = 0; i < row.size(); ++i)
            if (!up[i].empty()) r.move(row[i], UP, up[i]);
        for (size_t i = 0; i + 1 < row.size(); ++i) r.click(row[i]);
        next(row.back());
    }
};

} // namespace

// Test 1: the upper cards, the lower cards, then the bottom row.
FocusMap Game::keyRows(TestGameMain& driver, int place) {
    QuizKeys<Game> q(driver, place);
    std::vector<std::string> up, down;
    for (int n = 1; n <= 5; ++n) {
        up.push_back(k("queMc/up_mc", n));
        down.push_back(k("queMc/down_mc", n));
    }
    q.along(up);
    q.along(down);
    for (int n = 1; n <= 5; ++n) {
        q.r.move(up[n - 1], UP, "getBack_btn");
        q.r.move(up[n - 1], DOWN, down[n - 1]);
        q.r.move(down[n - 1], UP, up[n - 1]);
    }
    q.r.move(down[0], DOWN, "word_mc");
    q.r.move(down[1], DOWN, "clear_btn");
    q.r.move(down[2], DOWN, "sure_btn");
    q.r.move(down[3], DOWN, "sure_btn");
    q.toShown(down[4], DOWN, {"next_btn", "sure_btn"});
    // A joined card takes no taps: Enter on it does nothing.
    q.taps(up);
    q.taps(down);
    q.bottom({"word_mc", "clear_btn", "sure_btn", "next_btn"}, {down[0], down[1], down[2], down[4]});
    return q.r.rows;
}

// Test 2: the cards of the question, then the bottom row.
FocusMap Game2::keyRows(TestGameMain& driver, int place) {
    QuizKeys<Game2> q(driver, place);
    const std::vector<std::string> cards = {"queMc/mc1", "queMc/mc2", "queMc/mc3"}; // two on the first question
    q.along(cards);
    for (const auto& c : cards) {
        q.r.move(c, UP, "getBack_btn");
        q.r.move(c, DOWN, "sure_btn");
    }
    q.taps(cards);
    q.bottom({"word_mc", "sure_btn", "next_btn"}, {cards[0], cards[1], ""});
    q.toShown("next_btn", UP, {cards[2], cards[1]}); // the last card of the question
    return q.r.rows;
}

// Test 3: the two boxes to fill, the number buttons, the bottom row.
FocusMap Game3::keyRows(TestGameMain& driver, int place) {
    QuizKeys<Game3> q(driver, place);
    // The middle box is given: the remote passes over it.
    q.along({"queMc/mc1", "queMc/mc3"});
    std::vector<std::string> btns;
    for (int n = 1; n <= 5; ++n) btns.push_back(k("btn", n));
    q.along(btns);
    for (const char* b : {"queMc/mc1", "queMc/mc3"}) q.r.move(b, UP, "getBack_btn");
    q.r.move("queMc/mc1", DOWN, "btn2");
    q.r.move("queMc/mc3", DOWN, "btn4");
    for (int n = 1; n <= 5; ++n) q.r.move(btns[n - 1], UP, n <= 3 ? "queMc/mc1" : "queMc/mc3");
    q.r.move("btn1", DOWN, "word_mc");
    q.r.move("btn2", DOWN, "clear_btn");
    q.r.move("btn3", DOWN, "sure_btn");
    q.r.move("btn4", DOWN, "sure_btn");
    q.toShown("btn5", DOWN, {"next_btn", "sure_btn"});
    q.taps(btns);
    q.taps({"queMc/mc1", "queMc/mc3"});
    q.bottom({"word_mc", "clear_btn", "sure_btn", "next_btn"}, {"btn1", "btn2", "btn3", "btn5"});
    return q.r.rows;
}

// Test 4: the row of boxes on show, the number buttons under them, the
// bottom row with the next button of the half on show.
FocusMap Game4::keyRows(TestGameMain& driver, int place) {
    QuizKeys<Game4> q(driver, place);
    std::vector<std::string> btns;
    for (int n = 1; n <= 5; ++n) btns.push_back(k("btn", n));
    for (const char* row : {"queMc/up_mc", "queMc/down_mc"}) {
        std::vector<std::string> boxes;
        for (int n = 1; n <= 5; ++n) boxes.push_back(k(row, n));
        q.along(boxes);
        for (int n = 1; n <= 5; ++n) {
            q.r.move(boxes[n - 1], UP, "getBack_btn");
            q.r.move(boxes[n - 1], DOWN, btns[n - 1]);
        }
        q.taps(boxes); // the hidden row takes no taps
    }
    q.along(btns);
    for (int n = 1; n <= 5; ++n) q.toShown(btns[n - 1], UP, {k("queMc/up_mc", n), k("queMc/down_mc", n)});
    q.r.move("btn1", DOWN, "word_mc");
    q.r.move("btn2", DOWN, "clear_btn");
    q.r.move("btn3", DOWN, "sure_btn");
    q.r.move("btn4", DOWN, "sure_btn");
    q.toShown("btn5", DOWN, {"next_btn", "next_btn2", "sure_btn"});
    q.taps(btns);
    q.bottom({"word_mc", "clear_btn", "sure_btn", "next_btn"}, {"btn1", "btn2", "btn3", "btn5"});
    // The second half's own next button stands where the first's did.
    q.r.move("sure_btn", RIGHT, "next_btn2", q.shown("next_btn2"), "next_btn2 shown");
    q.r.move("next_btn2", LEFT, "sure_btn");
    q.r.move("next_btn2", UP, "btn5");
    q.next("next_btn2");
    return q.r.rows;
}

// ---------------------------------------------------------------- the driver

bool TestGameMain::everywhere() const { return mainMc && mainMc->settings().remoteEverywhere; }

void TestGameMain::placeFocus() {
    if (everywhere() && !_deleted)
        if (rt::DisplayObject* first = firstControl()) mainMc->setFocus(first, true);
}

rt::DisplayObject* TestGameMain::firstControl() {
    if (!everywhere()) return nullptr;
    if (gameContent == 0) {
        auto p = gameMc->childAs<rt::Container>("messageMc");
        return p && p->x > 0 ? p->childByName("back_btn").get() : gameMc->childByName("start_btn1").get();
    }
    if (gameContent > unsigned(quizCount())) return gameMc->childByName("back_btn").get();
    // After a verdict the quiz takes no answers: Next is the one way on.
    for (const char* next : {"next_btn", "next_btn2"})
        if (auto b = gameMc->childByName(next); b && b->visible) return b.get();
    return childPath(gameMc.get(), quizzes()[gameContent - 1].firstControl);
}

FocusMap TestGameMain::keyRows() {
    using Rows = KeyRows<TestGameMain>;
    auto screen = [this]() -> rt::DisplayObject* { return gameMc.get(); };
    auto self = [this]() -> TestGameMain* { return everywhere() ? this : nullptr; };
    // Nothing while the results panel slides: its controls and the top row
    // are not listening then.
    Rows r{screen, self, [](TestGameMain& d) { return !d.jumpBool; }, "everywhere, not sliding", {}};
    auto first = [this] { return firstControl(); };

    // The top row, on every frame.
    r.move("getBack_btn", RIGHT, "sound_mc");
    r.move("sound_mc", LEFT, "getBack_btn");
    r.move("sound_mc", RIGHT, "menu_btn");
    r.move("menu_btn", LEFT, "sound_mc");
    for (const char* c : {"getBack_btn", "sound_mc", "menu_btn"}) r.moveTo(c, DOWN, first, "the first control shown");
    r.click("getBack_btn", nullptr, "", true); // the shell goes home and places the focus
    r.click("sound_mc");
    r.click("menu_btn");

    // The intro: the range tiles over their trophies, the panel away.
    auto panelOut = [](TestGameMain& d) {
        auto p = d.gameMc->childAs<rt::Container>("messageMc");
        return p && p->x > 0;
    };
    auto intro = [panelOut](TestGameMain& d) { return d.gameContent == 0 && !panelOut(d); };
    const std::string onIntro = "on the intro";
    for (int n = 1; n <= 4; ++n) {
        const std::string tile = k("start_btn", n), trophy = k("massage_btn", n);
        if (n >= 2) {
            r.move(tile, LEFT, k("start_btn", n - 1), intro, onIntro);
            r.move(trophy, LEFT, k("massage_btn", n - 1), intro, onIntro);
        }
        if (n <= 3) {
            r.move(tile, RIGHT, k("start_btn", n + 1), intro, onIntro);
            r.move(trophy, RIGHT, k("massage_btn", n + 1), intro, onIntro);
        }
        r.move(tile, UP, "getBack_btn", intro, onIntro);
        r.move(tile, DOWN, trophy, intro, onIntro);
        r.move(trophy, UP, tile, intro, onIntro);
        r.click(tile, intro, onIntro); // the run starts and places the focus on the quiz
        r.click(trophy, intro, onIntro);
        r.then("messageMc/back_btn");
    }

    // The results panel: its close button and the arrows it shows.
    auto panel = [panelOut](TestGameMain& d) { return d.gameContent == 0 && panelOut(d); };
    auto shownIn = [panel](const char* c) {
        return [panel, c](TestGameMain& d) {
            auto p = d.gameMc->childAs<rt::Container>("messageMc");
            auto o = p ? p->childByName(c) : nullptr;
            return panel(d) && o && o->visible;
        };
    };
    const std::string onPanel = "on the results panel";
    r.move("messageMc/back_btn", DOWN, "messageMc/right_btn", shownIn("right_btn"), "right_btn shown");
    r.move("messageMc/back_btn", DOWN, "messageMc/left_btn", shownIn("left_btn"), "left_btn shown");
    r.move("messageMc/back_btn", LEFT, "messageMc/left_btn", shownIn("left_btn"), "left_btn shown");
    r.move("messageMc/left_btn", RIGHT, "messageMc/right_btn", shownIn("right_btn"), "right_btn shown");
    r.move("messageMc/left_btn", RIGHT, "messageMc/back_btn", panel, onPanel);
    r.move("messageMc/right_btn", LEFT, "messageMc/left_btn", shownIn("left_btn"), "left_btn shown");
    for (const char* a : {"messageMc/left_btn", "messageMc/right_btn"}) r.move(a, UP, "messageMc/back_btn", panel, onPanel);
    // An arrow at the end of the pages hides: the focus goes on to what is left.
    auto page = [](const char* other) {
        return [other](TestGameMain& d, rt::DisplayObject& focus) {
            tapByKey(focus);
            auto p = d.gameMc->childAs<rt::Container>("messageMc");
            if (!p || focus.visible) return d.mainMc->setFocus(&focus, false);
            auto o = p->childByName(other);
            d.mainMc->setFocus(o && o->visible ? o.get() : p->childByName("back_btn").get(), true);
        };
    };
    r.act("messageMc/left_btn", ENTER, "a tap; hidden at the first page, the focus on right_btn or back_btn",
          page("right_btn"), panel, onPanel, true);
    r.act("messageMc/right_btn", ENTER, "a tap; hidden at the last page, the focus on left_btn or back_btn",
          page("left_btn"), panel, onPanel, true);
    // Closed, the focus goes back to the trophy that opened it.
    r.click("messageMc/back_btn", panel, onPanel);
    r.thenTo([this]() -> rt::DisplayObject* {
        auto p = gameMc->childAs<rt::Container>("messageMc");
        auto t = p ? p->childAs<rt::MovieClip>("title_mc") : nullptr;
        return gameMc->childByName(k("massage_btn", t ? t->currentFrame() : 1)).get();
    }, "the trophy it shows");

    // The results: the home button under the sums.
    auto results = [](TestGameMain& d) { return d.gameContent == unsigned(d.quizCount() + 1); };
    r.move("back_btn", UP, "getBack_btn", results, "on the results");
    r.click("back_btn", results, "on the results", true);

    FocusMap rows = std::move(r.rows);
    const auto& list = quizzes();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].keys) {
            FocusMap q = list[i].keys(*this, int(i + 1));
            rows.insert(rows.end(), q.begin(), q.end());
        }
    return rows;
}

} // namespace classes::testGame
