// Damaged saved records through the real shell: each damage costs only the
// field it is in, and the rest of the child's record (gold, fish, results, a
// later build's fields) plays on. Damage the store cannot read at all is
// moved aside whole and the run starts afresh, with the file kept.
#include <gtest/gtest.h>

#include <fstream>

#include "GameWorld.hpp"

namespace {

// A returning child's record, as the file holds it.
rt::Json richRecord() {
    rt::Json r = classes::Main::defaultRecord();
    r["dateArr"] = {"2026-3-5", "2026-3-6"};
    r["goldNum"] = 4321;
    r["myGround1FishArr"] = rt::Json::parse(R"([{"kind":3,"deadBool":false,"eatFoodsBool":true},"none"])");
    r["testGame1Arr"] = rt::Json::parse(R"([{"dateNum":"2026-3-6","timeNum":80,"scoreNum":190}])");
    r["laterField"] = {{"kept", true}};
    return r;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::vector<std::filesystem::path> keptAside(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> v;
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind("test.json.damaged-", 0) == 0) v.push_back(e.path());
    return v;
}

// The gold counter as the child sees it: four digits, frame = digit + 1.
std::string goldShown(long long gold) {
    std::string s;
    const char* names[] = {"gold_mcO", "gold_mcT", "gold_mcH", "gold_mcK"};
    for (int d = 0; d < 4; ++d, gold /= 10)
        s += "expect " + std::string(names[d]) + " currentFrame == " + std::to_string(gold % 10 + 1) + "\n";
    return s;
}

TEST(DamagedRecord, EachDamageCostsOnlyItsFieldThroughTheShell) {
    const std::string text = rt::Json{{"myObj", richRecord()}}.dump();
    struct Case {
        const char* what;
        std::string file;
        long long gold;          // as shown
        const char* lost;        // the field that reads as damaged (nullptr: none)
        rt::Json dates;          // the day list after the start
        bool stderrNames = true; // a message says what was damaged
    };
    const rt::Json today = {"2026-3-7"}, onward = {"2026-3-5", "2026-3-6", "2026-3-7"};
    const Case cases[] = {
        {"undamaged", text, 4321, nullptr, onward, false},
        {"gold beyond a double", replaced(text, "\"goldNum\":4321", "\"goldNum\":1e400"), 0, "/goldNum", onward},
        {"a result's time beyond a double", replaced(text, "\"timeNum\":80", "\"timeNum\":-2e999"), 4321,
         "/testGame1Arr/0/timeNum", onward},
        {"dateArr missing", replaced(text, "\"dateArr\":[\"2026-3-5\",\"2026-3-6\"],", ""), 4321, nullptr, today},
        {"dateArr null", replaced(text, "[\"2026-3-5\",\"2026-3-6\"]", "null"), 4321, nullptr, today},
        {"dateArr a text", replaced(text, "[\"2026-3-5\",\"2026-3-6\"]", "\"2026-3-6\""), 4321, nullptr, today},
        {"dateArr a number", replaced(text, "[\"2026-3-5\",\"2026-3-6\"]", "20260306"), 4321, nullptr, today},
        {"dateArr true", replaced(text, "[\"2026-3-5\",\"2026-3-6\"]", "true"), 4321, nullptr, today},
        {"dateArr an object", replaced(text, "[\"2026-3-5\",\"2026-3-6\"]", "{\"day\":\"2026-3-6\"}"), 4321, nullptr, today},
        {"dateArr beyond a double", replaced(text, "[\"2026-3-5\",\"2026-3-6\"]", "1e400"), 4321, nullptr, today},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto dir = world::tempDir("damaged");
        std::ofstream(dir / "test.json", std::ios::binary) << c.file;
        testing::internal::CaptureStderr();
        {
            world::GameWorld w({2026, 3, 7}, dir);
            w.toHome();
            w.run(goldShown(c.gold));
            auto at = [&](const char* field) {
                const rt::Json::json_pointer p(field);
                return w.main->record().contains(p) ? w.main->record()[p] : rt::Json("(absent)");
            };
            EXPECT_EQ(at("/dateArr"), c.dates);
            EXPECT_EQ(at("/myGround1FishArr/0/kind"), 3);
            EXPECT_EQ(at("/myGround1FishArr/1"), "none");
            EXPECT_EQ(at("/laterField"), rt::Json({{"kept", true}}));
            const rt::Json want = richRecord();
            for (const char* field : {"/testGame1Arr/0/scoreNum", "/testGame1Arr/0/timeNum", "/goldNum"}) {
                if (c.lost && std::string(c.lost) == field) {
                    EXPECT_TRUE(at(field).is_null()) << field << " " << at(field);
                } else {
                    EXPECT_EQ(at(field), want[rt::Json::json_pointer(field)]) << field;
                }
            }
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(keptAside(dir).empty()) << "nothing is moved aside";
        EXPECT_EQ(!err.empty(), c.stderrNames) << err;
        std::filesystem::remove_all(dir);
    }
}

// An object of more keys than any build writes is damage, as deep nesting
// is: the file is kept aside whole and the run starts afresh, quickly.
TEST(DamagedRecord, AnObjectOfTooManyKeysIsKeptAsideAndTheRunStartsAfresh) {
    std::string many = "{";
    for (size_t i = 0; i < 200000; ++i) many += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    many += "}";
    const std::string text = replaced(rt::Json{{"myObj", richRecord()}}.dump(), "{\"kept\":true}", many);
    auto dir = world::tempDir("damaged");
    std::ofstream(dir / "test.json", std::ios::binary) << text;
    testing::internal::CaptureStderr();
    {
        world::GameWorld w({2026, 3, 7}, dir);
        w.toHome();
        w.run(goldShown(100));
        EXPECT_EQ(w.main->record()["dateArr"], rt::Json({"2026-3-7"}));
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("keys"), std::string::npos) << err;
    auto aside = keptAside(dir);
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream in(aside[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
    std::filesystem::remove_all(dir);
}

} // namespace
