#pragma once
// The real shell and the real test game screen (shipped assets), with the
// quizzes chosen per test: stand-ins that report what they are told, or the
// real ones.
#include "../GameWorld.hpp"
#include "classes/testGame/Game.hpp"
#include "classes/testGame/TestGameMain.hpp"
#include "runtime/TextField.hpp"

namespace tgw {

using classes::testGame::InterfaceMain;
using classes::testGame::TestGameMain;

// A quiz that does what the test says: test 1 starts the clock at once,
// test 4 can stop it; finish() hands the result back as a real quiz does.
struct StandIn : InterfaceMain {
    static inline std::vector<StandIn*> live;
    static inline int destroyed = 0;
    int test;
    TestGameMain& driver;
    long long gold;
    std::shared_ptr<rt::MovieClip> screen;
    int frameAtStart = 0, stops = 0, plays = 0;
    StandIn(int t, TestGameMain& d, unsigned wrong, long long g) : test(t), driver(d), gold(g) {
        wrongNum = wrong;
        live.push_back(this);
    }
    ~StandIn() override {
        std::erase(live, this);
        ++destroyed;
    }
    void onStartGame(std::shared_ptr<rt::MovieClip> s) override {
        screen = std::move(s);
        frameAtStart = screen->currentFrame();
        if (test == 1) driver.onStartTime();
    }
    void onStopGame() override { ++stops; }
    void onPlayGame() override { ++plays; }
    long long onGetGold() override { return gold; }
    void finish() {
        driver.onGetGold();
        driver.onNextGame(); // as from inside its own Next handler
    }
};

struct Plan {
    unsigned wrong[4] = {0, 0, 0, 0};
    long long gold[4] = {20, 30, 30, 20};
    bool realTest1 = false;
};

inline TestGameMain::QuizFactory quizzes(Plan p, std::vector<int>* asked = nullptr) {
    return [p, asked](int t, TestGameMain& d) -> std::unique_ptr<InterfaceMain> {
        if (asked) asked->push_back(t);
        if (t == 1 && p.realTest1) return std::make_unique<classes::testGame::Game>(d);
        return std::make_unique<StandIn>(t, d, p.wrong[t - 1], p.gold[t - 1]);
    };
}

struct TestWorld : world::GameWorld {
    explicit TestWorld(TestGameMain::QuizFactory f = quizzes({}), classes::LocalDate date = {2026, 3, 7},
                       std::filesystem::path dir = {})
        : GameWorld(date, std::move(dir), NP_ASSET_DIR) {
        classes::GameScreen g;
        g.makeDriver = [f](classes::Shell& m, std::shared_ptr<rt::MovieClip> s) {
            return std::make_unique<TestGameMain>(m, std::move(s), f);
        };
        games->addGame("testGame", std::move(g), {}); // this world's registry only
    }

    TestGameMain* driver() { return dynamic_cast<TestGameMain*>(main->driver()); }
    rt::MovieClip& screen() { return *main->game("testGame"); }
    StandIn* quiz(int test) {
        for (auto* s : StandIn::live)
            if (s->test == test) return s;
        return nullptr;
    }
    // From the logo through the home menu's quiz button to the intro.
    void enter() {
        run("wait 4000\nexpect classes.LobbyMain exists == true\ntap test_btn\nexpect testGame currentFrame == 1");
    }
    // A whole run of stand-ins on range n, `seconds` on the clock.
    void standInRun(int range, long long seconds) {
        run("tap start_btn" + std::to_string(range));
        run("wait " + std::to_string(seconds * 1000 + 10));
        for (int t = 1; t <= 4; ++t) {
            ASSERT_TRUE(quiz(t)) << "quiz " << t;
            quiz(t)->finish();
            run("ticks 1");
        }
    }
    // A tap where the object is, whatever takes it there (an inert card lets it through).
    void tapOver(const std::string& path) {
        auto o = sr->find(path);
        ASSERT_TRUE(o) << path;
        rt::Rect b = o->stageBounds();
        run("tapat " + std::to_string(b.x + b.w / 2) + " " + std::to_string(b.y + b.h / 2));
    }
    std::string text(const std::string& path) {
        auto* t = dynamic_cast<rt::TextField*>(sr->find(path).get());
        return t ? t->text() : "<no " + path + ">";
    }
};

} // namespace tgw
