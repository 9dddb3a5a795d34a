#pragma once
// Tests 2 to 4 as a child plays them: the real shell, screen and driver;
// the quizzes before the one under test are stand-ins that hand back at
// once, the rest are the real ones.
#include <functional>
#include <string>

#include "TestWorld.hpp"
#include "classes/testGame/Game2.hpp"
#include "classes/testGame/Game3.hpp"
#include "classes/testGame/Game4.hpp"

namespace qw {

using namespace classes::testGame;

inline TestGameMain::QuizFactory realFrom(int first) {
    return [first](int t, TestGameMain& d) -> std::unique_ptr<InterfaceMain> {
        if (t < first) return std::make_unique<tgw::StandIn>(t, d, 0u, t == 1 ? 20 : 30);
        switch (t) {
        case 2: return std::make_unique<Game2>(d);
        case 3: return std::make_unique<Game3>(d);
        case 4: return std::make_unique<Game4>(d);
        default: return std::make_unique<Game>(d);
        }
    };
}

struct QuizWorld : tgw::TestWorld {
    int test;
    // withRecord, if given, changes the loaded record before the run starts;
    // everywhere turns REMOTE_EVERYWHERE on for the run.
    explicit QuizWorld(int t, int range = 1, std::function<void(rt::Json&)> withRecord = nullptr, uint64_t seed = 7,
                       bool everywhere = false)
        : TestWorld(realFrom(t)), test(t) {
        rt.seed(seed);
        main->deploySettings().remoteEverywhere = everywhere;
        enter();
        if (withRecord) withRecord(main->record());
        run("tap start_btn" + std::to_string(range));
        for (int s = 1; s < t; ++s) {
            quiz(s)->finish();
            run("ticks 1");
        }
        run("expect testGame currentFrame == " + std::to_string(t + 1));
    }
    QuizMain* q() const {
        auto* d = const_cast<QuizWorld*>(this)->driver();
        if (!d) return nullptr;
        InterfaceMain* i = d->quiz(test);
        return dynamic_cast<QuizMain*>(i);
    }
    Game& g() { return dynamic_cast<Game&>(*q()); }
    Game2& g2() { return dynamic_cast<Game2&>(*q()); }
    Game3& g3() { return dynamic_cast<Game3&>(*q()); }
    Game4& g4() { return dynamic_cast<Game4&>(*q()); }

    // Waits, as a child would, until the quiz listens (the instruction over).
    bool untilListening(int maxMs = 15000) {
        for (int t = 0; t < maxMs; t += 100) {
            if (q() && q()->clickBool) return true;
            run("wait 100");
        }
        ADD_FAILURE() << "the quiz never listened";
        return false;
    }
    rt::MovieClip& mc(const std::string& path) {
        auto o = std::dynamic_pointer_cast<rt::MovieClip>(sr->find(path));
        if (!o) throw std::runtime_error("no clip " + path);
        return *o;
    }
    int frame(const std::string& path) { return mc(path).currentFrame(); }
    // The number button that shows n.
    std::string btnOf(int n) {
        for (int i = 1; i <= 5; ++i)
            if (frame("btn" + std::to_string(i)) == n) return "btn" + std::to_string(i);
        ADD_FAILURE() << "no button shows " << n;
        return "btn1";
    }
    // Sounds started since the last call.
    std::vector<std::string> newSounds() {
        std::vector<std::string> v;
        auto& log = audio->log();
        for (size_t i = seen_; i < log.size(); ++i) v.push_back(log[i].name);
        seen_ = log.size();
        return v;
    }
    void forgetSounds() { seen_ = audio->log().size(); }
    // The verdict slides in over two seconds; then the next button shows.
    void untilVerdict() { run("wait 2100"); }

private:
    size_t seen_ = 0;
};

} // namespace qw
