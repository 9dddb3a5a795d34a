// The largest-and-smallest quiz with practice on, through the real shell
// and driver: a number the child keeps getting wrong is on every question,
// each question still shows different numbers of the range, and the
// answers feed the practice's spacing.
#include <gtest/gtest.h>

#include <set>

#include "QuizWorld.hpp"
#include "classes/tool/Practice.hpp"

namespace {

using classes::tool::Practice;

// Range 6 to 10: 10 wrong every time; the others right many times in a
// row, so they weigh no more than the floor (10 weighs 7 against 1 for the
// other four together: drawn by chance, 10 would be on all three questions
// about one time in seven).
void hardTen(rt::Json& r) {
    r["progressLog"] = rt::Json::parse(
        R"({"numbers":{"6":{"right":9,"wrong":0},"7":{"right":9,"wrong":0},"8":{"right":9,"wrong":0},"9":{"right":9,"wrong":0},"10":{"right":0,"wrong":9}}})");
    r["practice"] = rt::Json::parse(
        R"({"on":true,"answers":40,"numbers":{"6":{"streak":9,"last":40},"7":{"streak":9,"last":40},"8":{"streak":9,"last":40},"9":{"streak":9,"last":40}}})");
}

std::vector<int> played(qw::QuizWorld& w) {
    std::vector<int> tens;
    for (int k = 1; k <= 3; ++k) {
        if (!w.untilListening()) return tens;
        const int cards = k == 1 ? 2 : 3;
        std::set<int> shown;
        std::string right;
        for (int i = 1; i <= cards; ++i) {
            const std::string card = "queMc/mc" + std::to_string(i);
            const int n = w.frame(card + "/num_mc");
            EXPECT_TRUE(n >= 6 && n <= 10) << n;
            shown.insert(n);
            if (n == int(w.g2().winNum)) right = card;
        }
        EXPECT_EQ(shown.size(), size_t(cards)) << "different numbers";
        EXPECT_EQ(int(w.g2().winNum), k == 2 ? *shown.begin() : *shown.rbegin());
        tens.push_back(int(shown.count(10)));
        w.run("tap " + right + "\ntap sure_btn");
        w.untilVerdict();
        w.run("tap next_btn");
    }
    return tens;
}

TEST(QuizPractice, TheHardNumberIsOnEveryQuestionAndTheAnswersCount) {
    qw::QuizWorld w(2, 2, hardTen);
    EXPECT_EQ(played(w), (std::vector<int>{1, 1, 1}));
    const Practice p = Practice::read(w.main->record());
    EXPECT_EQ(p.clock(), 43) << "each submitted answer moves the clock";
}

} // namespace

