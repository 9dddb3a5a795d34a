/*
 * Checks how the progress log reads its field out of a saved record, counts answers and seconds
 * into it, and writes it back. Records are built from JSON text, so a case can hold any wrong
 * shape or value, and results are compared with expected tallies or with the whole JSON tree.
 * Reading is lenient: damaged parts come out as zero or absent while good neighbours survive.
 * Writing must leave the rest of the record as it was, which is tested by erasing the field and
 * comparing what remains with a fresh base record.
 */
#include <gtest/gtest.h>

#include <string>

#include "classes/tool/ProgressLog.hpp"

using classes::tool::ProgressLog;
using rt::Json;

namespace {

// A record as the games save it today, with fields the log must never touch.
Json oldRecord() {
    // Doubles as the expected remainder: tests erase the log's field from a written record and
    // compare the rest with a new copy of this.
    return Json::parse(R"({"goldNum":120,"userName":"Ada","testGame":{"test1":[3,4]},"waterGame":[{"fish":2}]})");
}

// The field must be well-formed JSON text, since it is parsed here; the damage under test lies in
// types and values, not in syntax.
Json withField(const std::string& field) {
    Json r = oldRecord();
    r[ProgressLog::FIELD] = Json::parse(field);
    return r;
}

// What one number should read as; n is the number looked up, not a count.
struct Tally {
    int n;
    long long right, wrong;
    std::map<int, long long> chosen;
};

struct ReadCase {
    const char* what;
    const char* field; // the progressLog value; nullptr: absent
    long long seconds;
    std::vector<Tally> expect; // every other number reads as an empty tally
};

const ReadCase kReads[] = {
    {"absent", nullptr, 0, {}},
    {"not an object", R"([1,2,3])", 0, {}},
    {"a string", R"("lots")", 0, {}},
    {"null", R"(null)", 0, {}},
    {"empty object", R"({})", 0, {}},
    {"good", R"({"numbers":{"9":{"right":3,"wrong":2,"chosen":{"6":2}},"12":{"right":1,"wrong":0,"chosen":{}}},"secondsPlayed":1234})",
     1234, {{9, 3, 2, {{6, 2}}}, {12, 1, 0, {}}}},
    {"numbers not an object", R"({"numbers":[{"right":3}],"secondsPlayed":5})", 5, {}},
    {"keys out of range or oddly written",
     R"({"numbers":{"0":{"right":1},"21":{"right":1},"-3":{"right":1},"09":{"right":1},"9.0":{"right":1}," 9":{"right":1},"x":{"right":1},"":{"right":1},"20":{"right":4}}})",
     0, {{20, 4, 0, {}}}},
    {"entries oddly typed: the good ones are kept",
     R"({"numbers":{"1":7,"2":"lots","3":null,"4":[1],"5":{"right":2,"wrong":1}}})", 0, {{5, 2, 1, {}}}},
    {"counts negative, huge, strings, booleans read as 0",
     R"({"numbers":{"1":{"right":-4,"wrong":1e300},"2":{"right":"3","wrong":true},"3":{"right":18446744073709551615,"wrong":9007199254740992}},"secondsPlayed":-60})",
     0, {}},
    {"reals count by their whole part; non-finite as 0",
     R"({"numbers":{"4":{"right":2.9,"wrong":0.5}},"secondsPlayed":61.7})", 61, {{4, 2, 0, {}}}},
    {"largest exact whole kept", R"({"numbers":{"6":{"right":9007199254740991}},"secondsPlayed":9007199254740991})",
     9007199254740991LL, {{6, 9007199254740991LL, 0, {}}}},
    {"chosen damaged entry by entry",
     R"({"numbers":{"9":{"wrong":5,"chosen":{"6":2,"9":3,"0":1,"21":1,"7":-1,"8":"2","5":0,"3":1.5}}}})", 0,
     {{9, 0, 5, {{6, 2}, {3, 1}}}}},
    {"chosen not an object", R"({"numbers":{"9":{"wrong":2,"chosen":[6,6]}}})", 0, {{9, 0, 2, {}}}},
    {"secondsPlayed oddly typed", R"({"secondsPlayed":"1h","numbers":{}})", 0, {}},
};

} // namespace

TEST(ProgressLog, ReadsWhatItCanAndNeverThrows) {
    for (const ReadCase& c : kReads) {
        SCOPED_TRACE(c.what);
        const Json rec = c.field ? withField(c.field) : oldRecord();
        // Declared outside the assertion so that the log is still in scope for the checks after
        // it.
        ProgressLog log;
        ASSERT_NO_THROW(log = ProgressLog::read(rec));
        EXPECT_EQ(log.secondsPlayed(), c.seconds);
        for (int n = ProgressLog::LOW; n <= ProgressLog::HIGH; ++n) {
            SCOPED_TRACE(n);
            // Starting from an empty tally makes unlisted numbers part of the test: if "09" were
            // accepted, 9 would show one right answer and fail here.
            Tally want{n, 0, 0, {}};
            for (const Tally& t : c.expect)
                if (t.n == n) want = t;
            EXPECT_EQ(log.number(n).right, want.right);
            EXPECT_EQ(log.number(n).wrong, want.wrong);
            EXPECT_EQ(log.number(n).chosen, want.chosen);
        }
        // Seconds alone make a log non-empty, as in the case with 5 seconds and no usable numbers.
        // A case must therefore not list an all-zero tally, or this expectation would be wrong.
        EXPECT_EQ(log.empty(), c.seconds == 0 && c.expect.empty());
    }
}

TEST(ProgressLog, ReadsRecordsThatAreNotObjects) {
    for (const char* r : {"null", "[]", "3", R"("x")"}) {
        SCOPED_TRACE(r);
        EXPECT_TRUE(ProgressLog::read(Json::parse(r)).empty());
    }
}

TEST(ProgressLog, CountsOnlyNumbersOneToTwenty) {
    ProgressLog log;
    EXPECT_TRUE(log.empty());
    log.countRight(9);
    log.countRight(9);
    log.countWrong(9, 6);
    log.countWrong(9, 6);
    log.countWrong(9, 0);  // the wrong answer was not a number
    log.countWrong(9, 9);  // names no confusion
    log.countWrong(9, 21); // outside the range
    log.countRight(0);
    log.countRight(21);
    log.countWrong(-1, 3);
    log.countWrong(25, 3);
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(log.number(9).right, 2);
    // All five wrong answers count, though just the two that gave 6 are recorded as a confusion;
    // wrong can exceed the sum of chosen.
    EXPECT_EQ(log.number(9).wrong, 5);
    EXPECT_EQ(log.number(9).chosen, (std::map<int, long long>{{6, 2}}));
    // Looking up a number outside the range gives an empty tally too. 3 is included because it was
    // given as an answer to -1 and 25, which must leave no trace on it.
    for (int n : {0, 1, 3, 20, 21, -5, 1000}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(log.number(n).right, 0);
        EXPECT_EQ(log.number(n).wrong, 0);
        EXPECT_TRUE(log.number(n).chosen.empty());
    }
}

// Counting has to stop at this limit because one more would read back as 0, losing the whole count
// at the next load.
TEST(ProgressLog, CountsAndSecondsStopAtTheLargestExactWhole) {
    ProgressLog log = ProgressLog::read(withField(
        R"({"numbers":{"3":{"right":9007199254740991,"wrong":9007199254740991,"chosen":{"8":9007199254740991}}},"secondsPlayed":9007199254740990})"));
    log.countRight(3);
    log.countWrong(3, 8);
    // Starts one below the limit, so adding 5 must stop there and not pass it.
    log.addSeconds(5);
    log.addSeconds(-100); // never runs the clock back
    EXPECT_EQ(log.number(3).right, 9007199254740991LL);
    EXPECT_EQ(log.number(3).wrong, 9007199254740991LL);
    EXPECT_EQ(log.number(3).chosen.at(8), 9007199254740991LL);
    EXPECT_EQ(log.secondsPlayed(), 9007199254740991LL);
    // What it writes reads back as itself.
    Json rec = oldRecord();
    log.write(rec);
    const ProgressLog back = ProgressLog::read(rec);
    EXPECT_EQ(back.number(3).right, 9007199254740991LL);
    EXPECT_EQ(back.secondsPlayed(), 9007199254740991LL);
}

TEST(ProgressLog, SecondsAddUpAndAloneMakeItNotEmpty) {
    ProgressLog log;
    log.addSeconds(0);
    EXPECT_TRUE(log.empty());
    log.addSeconds(40);
    log.addSeconds(2);
    EXPECT_EQ(log.secondsPlayed(), 42);
    EXPECT_FALSE(log.empty());
}

TEST(ProgressLog, ConfusedPairsMostOftenFirstTiesByAskedThenChosen) {
    ProgressLog log;
    auto wrong = [&](int asked, int chosen, int times) {
        for (int i = 0; i < times; ++i) log.countWrong(asked, chosen);
    };
    // With nine times this would head the list if it were let through.
    wrong(12, 21, 9); // outside the range: no pair
    wrong(9, 6, 3);
    wrong(12, 2, 1);
    // The three pairs counted twice are entered in the reverse of their expected order, so
    // insertion order cannot pass for sorting: 1 comes before 3, and for 3 the answer 5 comes
    // before 8.
    wrong(3, 8, 2);
    wrong(3, 5, 2);
    wrong(1, 7, 2);
    wrong(4, 0, 7); // not a number: no pair
    const auto all = log.confusedPairs(100);
    const std::vector<std::tuple<int, int, long long>> want = {{9, 6, 3}, {1, 7, 2}, {3, 5, 2}, {3, 8, 2}, {12, 2, 1}};
    ASSERT_EQ(all.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::make_tuple(all[i].asked, all[i].chosen, all[i].times), want[i]);
    }
    const auto two = log.confusedPairs(2);
    ASSERT_EQ(two.size(), 2u);
    // The cut comes after the ties are settled, so second place goes to 1 taken for 7.
    EXPECT_EQ(two[1].asked, 1);
    EXPECT_TRUE(log.confusedPairs(0).empty());
    EXPECT_TRUE(ProgressLog().confusedPairs(5).empty());
}

TEST(ProgressLog, WriteReplacesOnlyItsFieldAndReadsBack) {
    // Number 9 has two wrong answers but one confusion, since the second answer given was 0.
    const std::string counted = R"("numbers":{"2":{"right":1,"wrong":0,"chosen":{}},"9":{"right":0,"wrong":2,"chosen":{"6":1}},)"
                                R"("20":{"right":1,"wrong":0,"chosen":{}}})";
    struct Case {
        const char* before; // nullptr: absent
        std::string after;
    } const cases[] = {
        {nullptr, "{" + counted + R"(,"secondsPlayed":75})"},
        {R"("damaged")", "{" + counted + R"(,"secondsPlayed":75})"},
        {R"({"numbers":{"2":{"right":"x"}},"extra":1})", "{" + counted + R"(,"extra":1,"secondsPlayed":75})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before ? c.before : "absent");
        Json rec = c.before ? withField(c.before) : oldRecord();
        ProgressLog log = ProgressLog::read(rec);
        log.countRight(2);
        log.countWrong(9, 6);
        log.countWrong(9, 0);
        log.countRight(20);
        log.addSeconds(75);
        log.write(rec);

        // Without the log's field, the record must equal the one it started from.
        Json others = rec;
        others.erase(ProgressLog::FIELD);
        EXPECT_EQ(others, oldRecord());
        EXPECT_EQ(rec[ProgressLog::FIELD], Json::parse(c.after));

        // Through the text the store writes, and again: the same field.
        const Json reread = Json::parse(rec.dump());
        const ProgressLog back = ProgressLog::read(reread);
        // Writes over a field that already holds the same counts: write must set them, not add to
        // them, or the 1 for number 2 would become 2.
        Json again = withField(reread[ProgressLog::FIELD].dump());
        back.write(again);
        EXPECT_EQ(again, reread);
    }
}

// A later build's members, at every level of the field, outlive every save of
// this one in their places; what this build writes is written as before.
TEST(ProgressLog, KeepsALaterBuildsMembersAtEveryLevel) {
    Json rec = withField(R"({"numbers":{"9":{"right":1,"wrong":0,"chosen":{"6":1,"minus1":4},"slowMs":900},)"
                         R"("5":{"streak":2},"30":{"right":7},"lettersToo":true},)"
                         R"("version":3,"secondsPlayed":10,"byDay":{"2026-12-01":40}})");
    // Asked number first, answer given second: 9 answered 6 is wrong, 9 answered 9 is right, and 3
    // answered 4 creates an entry that was not there. For 9 that takes right from 1 to 2, wrong
    // from 0 to 1 and the 6 from 1 to 2.
    for (auto answer : {std::pair{9, 6}, std::pair{9, 9}, std::pair{3, 4}}) ProgressLog::countInto(rec, answer.first, answer.second);
    ProgressLog::addSecondsInto(rec, 5);
    // Number 5 was not asked, so its entry gains no zero counts, and 30 stays although it is out
    // of range.
    EXPECT_EQ(rec[ProgressLog::FIELD],
              Json::parse(R"({"numbers":{"3":{"right":0,"wrong":1,"chosen":{"4":1}},"5":{"streak":2},)"
                          R"("9":{"right":2,"wrong":1,"chosen":{"6":2,"minus1":4},"slowMs":900},)"
                          R"("30":{"right":7},"lettersToo":true},)"
                          R"("version":3,"secondsPlayed":15,"byDay":{"2026-12-01":40}})"));
    Json others = rec;
    others.erase(ProgressLog::FIELD);
    EXPECT_EQ(others, oldRecord());
}

TEST(ProgressLog, WriteLeavesARecordThatIsNotAnObjectAlone) {
    Json rec = Json::array({1, 2});
    ProgressLog log;
    // Gives the log something to write, so an unchanged array is not just the result of an empty
    // log.
    log.countRight(4);
    log.write(rec);
    EXPECT_EQ(rec, Json::array({1, 2}));
}
