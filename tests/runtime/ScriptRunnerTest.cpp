#include <gtest/gtest.h>

#include <sstream>

#include "Fixture.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/headless/ScriptRunner.hpp"

using namespace rt;

namespace {

// A small screen: a panel clip of 3 frames holding two buttons; tapping
// "go" moves the panel to frame 3 and sets a field.
struct Panel : MovieClip {
    explicit Panel(ClipDefPtr d) : MovieClip(std::move(d)) {
        stop();
        childByName("go")->on(ev::CLICK, this, &Panel::onGoClickEvent);
    }
    void onGoClickEvent(Event*) {
        gotoAndStop(3);
        field("taps") = field("taps").is_number() ? field("taps").get<int>() + 1 : 1;
    }
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    Runtime rt;
    std::ostringstream out, err;
    Json record = {{"goldNum", 100}, {"ballNumArr", {11, 12}}};
    ScriptRunner sr{rt, {[this] { return record; }, nullptr, nullptr}, out, err};

    void SetUp() override {
        auto& lib = rt.library();
        fx::button(lib, "btn", 100, 80, 2);
        auto d = fx::clip("classes.Panel", 3);
        d->labels[2] = "open";
        fx::place(*d, "go", "btn", 1, 3, 100, 100);
        fx::place(*d, "cover", "btn", 1, 3, 150, 100); // covers the right half of "go"
        fx::place(*d, "late", "btn", 3, 3, 400, 100);
        lib.addClip(d);
        lib.addClass<Panel>("classes.Panel");
        rt.stage().addChild(lib.create("classes.Panel"));
    }
};

TEST_F(ScriptRunnerTest, TapsByPathWaitsAndChecks) {
    bool ok = sr.runText(R"(# a comment
expect classes.Panel/go exists == true
expect late exists == false
tap classes.Panel/go
wait 100
expect classes.Panel currentFrame == 3
expect classes.Panel currentLabel == open
expect classes.Panel field:taps == 1
expect late x == 400
expect go numChildren >= 1
expect-record /goldNum == 100
expect-record /ballNumArr contains 12
dump classes.Panel
)");
    EXPECT_TRUE(ok) << err.str();
    EXPECT_NE(out.str().find("Clip - [classes.Panel] frame 3/3 \"open\""), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("Clip late [btn]"), std::string::npos) << out.str();
}

TEST_F(ScriptRunnerTest, TapFindsTheNearestPointThatReachesACoveredObject) {
    auto go = sr.find("go");
    Point p;
    std::string why;
    ASSERT_TRUE(sr.tapPoint(*go, p, why)) << why;
    EXPECT_LT(p.x, 150); // the covered half is avoided
    // Fully covered, a tap cannot reach it, and the reason names the cover.
    auto cover = sr.find("cover");
    cover->x = 100;
    EXPECT_FALSE(sr.tapPoint(*go, p, why));
    EXPECT_NE(why.find("cover"), std::string::npos) << why;
}

TEST_F(ScriptRunnerTest, FailedExpectNamesLineObjectAndValue) {
    bool ok = sr.runText("wait 10\nexpect go currentFrame == 2\nexpect go x == 1\n", "t.script");
    EXPECT_FALSE(ok);
    EXPECT_NE(err.str().find("t.script:2: expect go currentFrame == 2"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("found currentFrame 1 on Clip \"go\""), std::string::npos) << err.str();
}

TEST_F(ScriptRunnerTest, BadLinesAreClearErrors) {
    struct Case {
        std::string line, says;
    } cases[] = {
        {"jump go", "unknown command \"jump\""},
        {"tap nowhere", "\"nowhere\" names nothing"},
        {"expect go color == 1", "unknown property \"color\""},
        {"expect go x ~ 1", "unknown operator"},
        {"wait soon", "wait takes milliseconds"},
        {"key sideways", "unknown key"},
        {"orient sideways", "orient takes"},
        {"screenshot a.png", "cannot draw frames yet"},
        {"expect-sound clickSound", "no sound log"},
        {"expect-record /goldNum == {", "not JSON"},
        // Numbers out of range, not a number or infinite.
        {"ticks -1", "ticks takes a whole count"},
        {"ticks 1.5", "ticks takes a whole count"},
        {"ticks 1e30", "ticks takes a whole count"},
        {"ticks nan", "ticks takes a whole count"},
        {"ticks inf", "ticks takes a whole count"},
        {"wait -5", "wait takes milliseconds"},
        {"wait 1e300", "wait takes milliseconds"},
        {"wait nan", "wait takes milliseconds"},
        {"wait -inf", "wait takes milliseconds"},
        {"key 1e19", "unknown key"},
        {"key -1", "unknown key"},
        {"key 3.5", "unknown key"},
        {"key nan", "unknown key"},
        {"type", "type takes one word"},
        {"type Mia Rose", "type takes one word"},
        {"type M1a", "type takes one word"},
        {"type Zo\xc3\xab", "type takes one word"},
        {"move nan 0", "move takes X Y"},
        {"move 0 inf", "move takes X Y"},
        {"tapat 1e300 0", "tapat takes X Y"},
        {"drag go nan 0", "drag takes PATH X Y"},
        // A value left off is a mistake, not a pass.
        {"expect go filters contains", "expect takes PATH PROP OP VALUE"},
        {"expect go x ==", "expect takes PATH PROP OP VALUE"},
        {"expect-no-sound", "expect-no-sound takes one NAME"},
        {"expect-no-sound clickSound", "no sound log"},
        {"expect-link", "expect-link takes one URL"},
        {"expect-orientation", "expect-orientation takes one VALUE"},
        {"expect-analytics maybe", "expect-analytics takes started or not-started"},
        {"links now", "links takes nothing"},
    };
    for (auto& c : cases) {
        EXPECT_FALSE(sr.runLine(c.line)) << c.line;
        EXPECT_NE(sr.lastError().find(c.says), std::string::npos) << c.line << " -> " << sr.lastError();
    }
    // The run stops at the bad line and names it; the largest values that
    // are in range still run.
    err.str("");
    EXPECT_FALSE(sr.runText("wait 0\nticks 0\nkey 2147483647\nticks nan\nwait 5", "s.script"));
    EXPECT_EQ(err.str().rfind("s.script:4: ticks nan\n", 0), 0u) << err.str();
    EXPECT_TRUE(sr.runText("move -1000000 1000000\nwait 86400000", "s.script")) << err.str();
}

TEST_F(ScriptRunnerTest, TopmostVisibleMatchWins) {
    auto& lib = rt.library();
    auto a = lib.create("btn");
    a->name = "twin";
    auto b = lib.create("btn");
    b->name = "twin";
    b->x = 300;
    rt.stage().addChild(a);
    rt.stage().addChild(b);
    EXPECT_EQ(sr.find("twin"), b);
    b->visible = false;
    EXPECT_EQ(sr.find("twin"), a);
    a->visible = false;
    EXPECT_EQ(sr.find("twin"), b); // none visible: the topmost
}

// "a/b" finds b anywhere inside a; "a>b" only b directly inside a, so a
// slot's own picture can be named apart from the one inside its pop-up.
TEST_F(ScriptRunnerTest, APathNamesADirectChildWithAnAngle) {
    auto named = [&](const std::string& n) {
        auto c = std::make_shared<Container>();
        c->name = n;
        return c;
    };
    auto slot = named("slot"), own = named("mc"), pop = named("pop"), popMc = named("mc");
    slot->addChild(own);
    slot->addChild(pop);
    pop->addChild(popMc);
    // a > x > z > x > t: the nearer x is not directly inside a, the farther one is
    auto a = named("a"), far = named("x"), z = named("z"), near = named("x"), t = named("t");
    a->addChild(far);
    far->addChild(z);
    z->addChild(near);
    near->addChild(t);
    auto outer = named("outer");
    outer->addChild(slot);
    outer->addChild(a);
    rt.stage().addChild(outer);
    const struct {
        const char* path;
        ObjPtr want;
    } cases[] = {
        {"slot/mc", popMc},        // the topmost match
        {"slot>mc", own},          // the slot's own
        {"slot>pop>mc", popMc},
        {"outer/slot>mc", own},    // gaps and direct children together
        {"outer>mc", nullptr},
        {"a>x/t", t},              // found through the farther x
        {"a>z/t", nullptr},
        {"x>z>x>t", t},
    };
    for (const auto& c : cases) EXPECT_EQ(sr.find(c.path), c.want) << c.path;
    EXPECT_FALSE(sr.runText("expect outer>mc exists == true\n"));
    EXPECT_TRUE(sr.runText("expect outer>slot>mc exists == true\n")) << err.str();
}

TEST_F(ScriptRunnerTest, KeysLifecycleAndQuit) {
    struct K : Owner {
        std::vector<int> codes;
        int bg = 0;
    } k;
    rt.app().addListener(ev::KEY_DOWN, &k, HandlerKey::tag(&k, "k"), [&](Event* e) { k.codes.push_back(e->keyCode); });
    rt.app().addListener(ev::DEACTIVATE, &k, HandlerKey::tag(&k, "d"), [&](Event*) { ++k.bg; });
    EXPECT_TRUE(sr.runText("key left\nkey enter\nkey 16777234\ntype Mia\nkey space\nkey backspace\nbackground\nquit\nkey right\n"));
    // A typed word arrives as a keyboard's letter keys, whatever its case.
    EXPECT_EQ(k.codes, (std::vector<int>{37, 13, 16777234, 77, 73, 65, 32, 8}));
    EXPECT_EQ(k.bg, 1);
}

// What the game asked of the device, and the sounds it did not start, each
// checked both ways.
TEST_F(ScriptRunnerTest, LinksOrientationAnalyticsAndSoundsNotStarted) {
    std::vector<SoundStart> log;
    ScriptRunner s2{rt, {nullptr, nullptr, [&] { return log; }}, out, err};
    rt.openLink("https://example.org/more#android");
    rt.platform().requestOrientation("rotatedLeft");
    out.str("");
    EXPECT_TRUE(s2.runText("links\nexpect-link https://example.org/more#android\nexpect-orientation rotatedLeft\n"
                           "expect-analytics not-started")) << err.str();
    EXPECT_EQ(out.str(), "https://example.org/more#android\n");
    EXPECT_FALSE(s2.runLine("expect-link https://example.org/other"));
    EXPECT_NE(s2.lastError().find("it asked for: https://example.org/more#android"), std::string::npos) << s2.lastError();
    EXPECT_TRUE(s2.runLine("expect-no-link https://example.org/other")) << s2.lastError();
    EXPECT_FALSE(s2.runLine("expect-no-link https://example.org/more#android"));
    EXPECT_NE(s2.lastError().find("asked to open https://example.org/more#android"), std::string::npos) << s2.lastError();
    EXPECT_FALSE(s2.runLine("expect-orientation default"));
    EXPECT_NE(s2.lastError().find("is rotatedLeft"), std::string::npos) << s2.lastError();
    EXPECT_FALSE(s2.runLine("expect-analytics started"));
    rt.platform().startAnalytics("KEY");
    EXPECT_TRUE(s2.runLine("expect-analytics started")) << s2.lastError();

    // Since the last sound check: click, then nothing new.
    log.push_back({"clickSound", 0, 0});
    EXPECT_FALSE(s2.runLine("expect-no-sound clickSound"));
    EXPECT_NE(s2.lastError().find("\"clickSound\" started since the last sound check"), std::string::npos) << s2.lastError();
    EXPECT_TRUE(s2.runLine("expect-no-sound clickSound")) << s2.lastError(); // the failed check counted
    log.push_back({"music", 0, 0});
    EXPECT_TRUE(s2.runLine("expect-no-sound clickSound")) << s2.lastError();
    EXPECT_FALSE(s2.runLine("expect-sound music")); // already looked at
}

} // namespace
