// The record's answer counts through the real shell and ball game: an older
// record without them, a damaged one, and the play time folded in at saves.
#include <gtest/gtest.h>

#include "BallWorld.hpp"
#include "classes/tool/ProgressLog.hpp"

namespace {

using classes::tool::ProgressLog;

// Takes the record by value and erases the field from that copy, so the caller's record keeps its
// log for the later checks.
rt::Json withoutLog(rt::Json r) {
    r.erase(ProgressLog::FIELD);
    return r;
}

// One stored record to start from. The JSON text in field goes in under ProgressLog::FIELD before
// the game starts, and keptRight is the base on which the counts of the play are added.
struct Case {
    const char* what;
    const char* field; // the stored progressLog; nullptr: none (an older build's record)
    std::map<int, long long> keptRight; // good counts that must survive
    std::vector<std::pair<const char*, const char*>> kept = {}; // a later build's members: JSON pointer, value
};

// In the damaged row only the 2 right answers for 12 count: its wrong of "x", the text under 13
// and the -3 under 14 must all read as 0.
const Case kCases[] = {
    {"an older record without answer counts", nullptr, {}},
    {"a field of the wrong type", R"("lots")", {}},
    {"damaged entries beside good ones",
     R"({"numbers":{"13":"lots","12":{"right":2,"wrong":"x"},"99":{"right":1},"14":{"right":-3}},"secondsPlayed":"a while"})",
     {{12, 2}}},
    {"a later build's members at every level",
     R"({"version":3,"numbers":{"12":{"right":2,"wrong":0,"chosen":{"x":1},"slowMs":900},"5":{"streak":4},"30":{"right":1}},)"
     R"("byDay":{"2026-3-6":10}})",
     {{12, 2}},
     {{"/progressLog/version", "3"}, {"/progressLog/numbers/12/slowMs", "900"}, {"/progressLog/numbers/12/chosen/x", "1"},
      {"/progressLog/numbers/5", R"({"streak":4})"}, {"/progressLog/numbers/30", R"({"right":1})"},
      {"/progressLog/byDay", R"({"2026-3-6":10})"}}},
};

// Stage 1 answered right at once, three times, by taps: the stage's end saves.
TEST(RecordCounts, TheGamePlaysAndItsSaveWritesGoodCountsKeepingEverythingElse) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        auto dir = world::tempDir("counts");
        // The data directory is set before the store is opened, so the record lands where the
        // world below looks for it.
        rt::LocalStore::setDataDir(dir);
        {
            rt::Json rec = classes::Main::defaultRecord();
            rec["dateArr"] = {"2026-3-6"};
            rec["goldNum"] = 250;
            rec["testGame2Arr"] = rt::Json::parse(R"([{"dateNum":"2026-3-6","timeNum":80,"scoreNum":190}])");
            rec["someOtherField"] = 1.5;
            if (c.field) rec[ProgressLog::FIELD] = rt::Json::parse(c.field);
            auto s = rt::LocalStore::open("test");
            s.set("myObj", rec);
            ASSERT_TRUE(s.flush());
        }
        world::BallWorld w(dir);
        w.startBall(11);
        // Taken after the start, so whatever starting up does to the record is not mistaken for a
        // change made by the save.
        const rt::Json before = w.main->record();
        // Expected totals: if 12 was stored with 2 and is asked once, the log must say 3.
        std::map<int, long long> right = c.keptRight;
        for (int q = 0; q < 3; ++q) {
            auto* g = dynamic_cast<classes::ballGame::Game*>(w.driver().stage(1));
            // Waits up to 300 steps of 100 ms for the stage to take input; a stage of another type
            // leaves g null and fails the assert below.
            for (int t = 0; t < 300 && g && !g->_keyBool; ++t) w.run("wait 100");
            ASSERT_TRUE(g && g->_keyBool);
            // Copied before the tap, because the loop goes on comparing the remaining buttons
            // after the stage has had its answer.
            const int n = g->ansNum;
            ++right[n];
            for (int b = 1; b <= 5; ++b)
                if (w.main->gameScreen()->childAs<rt::MovieClip>("btn" + std::to_string(b))->currentFrame() == n)
                    w.run("tap ballGame/btn" + std::to_string(b));
        }
        for (int t = 0; t < 300 && w.driver().gameContent != 2; ++t) w.run("wait 100");
        ASSERT_EQ(w.driver().gameContent, 2);

        const rt::Json stored = w.stored();
        rt::Json want = withoutLog(before);
        // The finished stage adds one to the 250 stored above; any other difference outside the
        // log fails.
        want["goldNum"] = 251;
        EXPECT_EQ(withoutLog(stored), want) << "nothing else changed";
        const ProgressLog log = ProgressLog::read(stored);
        // Numbers never asked are checked too, so a damaged entry that leaks into a count shows up
        // here.
        for (int n = 1; n <= 20; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(log.number(n).right, right.count(n) ? right[n] : 0);
            EXPECT_EQ(log.number(n).wrong, 0);
        }
        for (const auto& [at, value] : c.kept) {
            SCOPED_TRACE(at);
            const rt::Json::json_pointer p(at);
            ASSERT_TRUE(stored.contains(p)) << stored[ProgressLog::FIELD].dump();
            EXPECT_EQ(stored[p], rt::Json::parse(value));
        }
        EXPECT_GT(log.secondsPlayed(), 0);
        // An upper bound, since the clock may have run on after the save. It holds for every row
        // because none stores a usable number of seconds.
        EXPECT_LE(log.secondsPlayed(), w.main->playSeconds());
        // What was written is the whole field in its own form again.
        rt::Json rewritten = stored;
        // Writing the log just read over a copy must change nothing, which also proves that
        // members it doesn't know survive a read and a write.
        log.write(rewritten);
        EXPECT_EQ(rewritten, stored);
        std::filesystem::remove_all(dir);
    }
}

// Each second of the play clock goes in once, whichever save takes it, and a
// restart's clock adds on top.
TEST(RecordCounts, PlaySecondsAreFoldedInOnceAcrossSavesAndRuns) {
    auto dir = world::tempDir("seconds");
    long long firstRun = 0;
    {
        world::GameWorld w({2026, 3, 7}, dir);
        w.toHome();
        EXPECT_FALSE(w.main->record().contains(ProgressLog::FIELD)) << "a first run's record keeps its form";
        w.run("wait 5000");
        w.main->onSaveMessage("test");
        w.main->onLoadMessage("test");
        // Compared with the clock rather than with 5, as the time taken to reach home counts too.
        EXPECT_EQ(ProgressLog::read(w.main->record()).secondsPlayed(), w.main->playSeconds());
        w.run("wait 7000");
        w.main->onSaveMessage("test");
        w.main->onSaveMessage("test"); // nothing new: nothing added
        w.main->onLoadMessage("test");
        // Kept outside the block for the second run to build on. It is at least 12, from the waits
        // of 5 and 7 seconds.
        firstRun = w.main->playSeconds();
        EXPECT_GE(firstRun, 12);
        EXPECT_EQ(ProgressLog::read(w.main->record()).secondsPlayed(), firstRun);
    }
    {
        // A new world on the same directory: its clock starts afresh while the stored total stays.
        // With 12 stored and 3 on the new clock, the save must give 15.
        world::GameWorld w({2026, 3, 8}, dir);
        w.toHome();
        EXPECT_EQ(ProgressLog::read(w.main->record()).secondsPlayed(), firstRun);
        w.run("wait 3000");
        w.main->onSaveMessage("test");
        EXPECT_EQ(ProgressLog::read(w.main->record()).secondsPlayed(), firstRun + w.main->playSeconds());
    }
    std::filesystem::remove_all(dir);
}

} // namespace
