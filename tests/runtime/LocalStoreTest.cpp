/*
 * Checks a key-value store that keeps JSON records in one file per store name, by saving through
 * it and then reading the file back through a fresh open. The cases cover exact round trips,
 * refused names and values, damaged, foreign or unreadable files, and saves cut short at each
 * step. The store's folder, fault hook and trace hook are static, so the fixture sets the folder
 * before a test and clears all of them afterwards. The last part replays recorded save steps on a
 * model disk, while the kill test stops real child processes in the middle of saving.
 */
#include "runtime/LocalStore.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <map>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using rt::LocalStore;
using Step = LocalStore::WriteStep;

namespace {

// nlohmann's == calls 1 and 1.0 equal and -0.0 and 0.0 equal; the store
// promises more than that.
testing::AssertionResult sameExactly(const Json& want, const Json& got, const std::string& at = "")
{
    // Captures by reference, so a message carries the path of this recursion level, for example
    // "/a/1", along with both values.
    auto differ = [&](const std::string& why) {
        return testing::AssertionFailure() << "at '" << at << "': " << why << " (want " << want.dump() << ", got "
                                           << got.dump() << ")";
    };
    // Numbers are settled before the general type comparison because the library has separate
    // signed and unsigned types: a 100 put in as an int may be parsed back as unsigned, which is
    // no loss. Reals and whole numbers must still not turn into each other.
    if (want.is_number_float()) {
        if (!got.is_number_float())
            return differ("real came back as " + std::string(got.type_name()));
        // Comparing the 64 bits tells -0.0 from 0.0, which compare equal as doubles.
        if (std::bit_cast<std::uint64_t>(want.get<double>()) != std::bit_cast<std::uint64_t>(got.get<double>()))
            return differ("real's bits changed");
        return testing::AssertionSuccess();
    }
    if (want.is_number_integer()) {
        if (!got.is_number_integer())
            return differ("whole number came back as " + std::string(got.type_name()));
        return want == got ? testing::AssertionSuccess() : differ("value changed");
    }
    if (want.type() != got.type())
        return differ("type changed");
    if (want.is_object()) {
        if (want.size() != got.size())
            return differ("field count changed");
        // The sizes are equal by now, so g can't run past the end while w is still valid. Walking
        // both in step makes field order part of the comparison.
        auto g = got.begin();
        for (auto w = want.begin(); w != want.end(); ++w, ++g) {
            if (w.key() != g.key())
                return differ("field order changed: '" + w.key() + "' vs '" + g.key() + "'");
            if (auto r = sameExactly(w.value(), g.value(), at + "/" + w.key()); !r)
                return r;
        }
        return testing::AssertionSuccess();
    }
    if (want.is_array()) {
        if (want.size() != got.size())
            return differ("length changed");
        // The first difference is returned at once, so the reported path is that of the earliest
        // mismatch.
        for (std::size_t i = 0; i < want.size(); ++i)
            if (auto r = sameExactly(want[i], got[i], at + "/" + std::to_string(i)); !r)
                return r;
        return testing::AssertionSuccess();
    }
    return want == got ? testing::AssertionSuccess() : differ("value changed");
}

// A missing file gives an empty string, the same as an empty file, so callers that care must check
// existence separately.
std::string readBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The stream closes on return, so the bytes are handed to the system before the caller opens the
// store on this file.
void writeBytes(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Directory order is unspecified, hence the sort. Subfolders and leftover temp files are listed
// too, which lets a test demand that nothing but the expected names remains.
std::vector<std::string> filesIn(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A list holding a list ... `levels` deep, the innermost holding 1.
Json nested(int levels)
{
    Json v = 1;
    // Each pass wraps the value once: 0 levels gives a bare 1, 2 levels give [[1]]. Json::array is
    // spelled out because a braced list of a single value may be taken as a copy of that value.
    for (int i = 0; i < levels; ++i)
        v = Json::array({std::move(v)});
    return v;
}

// Gives each test a private folder and puts the store's static settings back afterwards, so that
// no test sees another's files or hooks.
class LocalStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
        // result is read back from that same string.
        std::string tmpl = (fs::path(testing::TempDir()) / "np-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr) << std::strerror(errno);
        dir_ = tmpl;
        LocalStore::setDataDir(dir_);
    }
    void TearDown() override
    {
        // The hooks often capture locals of a test by reference, so one that outlived its test
        // would refer to dead variables.
        LocalStore::setFaultHook({});
        LocalStore::setTraceHook({});
        LocalStore::setDataDir({});
        // The error_code form doesn't throw. If SetUp stopped before dir_ was set, the path is
        // empty and there is nothing to remove.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Saves the record in slot myObj of store "test" and reads it back
    // through a fresh open, as the next run of the app would.
    Json roundTrip(const Json& record)
    {
        auto s = LocalStore::open("test");
        s.set("myObj", record);
        EXPECT_TRUE(s.flush()) << s.lastError();
        auto again = LocalStore::open("test");
        const Json* got = again.get("myObj");
        // get returns a pointer, so the record is copied out before the store it came from goes
        // away. A missing slot becomes null, which sameExactly then reports as a change of type.
        return got ? *got : Json();
    }

    // Root of the files for one test. Some tests point the store at a folder beneath it, and
    // TearDown still removes everything.
    fs::path dir_;
};

// ---------------------------------------------------------------- round trip

TEST_F(LocalStoreTest, RealsComeBackBitForBit)
{
    // Whole-valued reals such as 1.0 and -2.0 would come back as integers if written without a
    // point or exponent. The neighbour of 1.0 needs 17 significant digits, 1.0000000000000002, and
    // the limits cover the smallest subnormal up to the largest finite value.
    const double reals[] = {
        -0.0,
        0.0,
        1e-300,
        0.1 + 0.2,
        1.0 / 3.0,
        9007199254740992.0, // 2^53 as a real stays a real
        1.0,
        -2.0,
        1e21,
        1e22,
        123456789.125,
        std::nextafter(1.0, 2.0),
        std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::max(),
        -std::numeric_limits<double>::max(),
        -1e-7,
    };
    Json rec = {{"r", Json::array()}};
    for (double r : reals)
        rec["r"].push_back(r);
    Json got = roundTrip(rec);
    EXPECT_TRUE(sameExactly(rec, got));
    // Element 0 is the -0.0 of the list above; its sign is checked here without relying on
    // sameExactly.
    ASSERT_TRUE(got["r"][0].is_number_float());
    EXPECT_TRUE(std::signbit(got["r"][0].get<double>()));
}

TEST_F(LocalStoreTest, WholeNumbersStayWhole)
{
    // 9007199254740993 is 2^53 + 1, which a double can't hold: a detour through a real would turn
    // it into 9007199254740992. The largest unsigned value doesn't fit a signed 64-bit integer
    // either.
    Json rec = {{"w",
                 {std::int64_t{9007199254740992}, std::int64_t{9007199254740993}, std::int64_t{-9007199254740993},
                  std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                  std::numeric_limits<std::uint64_t>::max(), 0, -1, 100}}};
    Json got = roundTrip(rec);
    EXPECT_TRUE(sameExactly(rec, got));
    EXPECT_EQ(got["w"][3].get<std::int64_t>(), std::numeric_limits<std::int64_t>::min());
}

TEST_F(LocalStoreTest, NestedRecordKeepsHolesOrderAndTexts)
{
    Json rec = Json::object();
    // Insertion order deliberately not alphabetical.
    rec["dateArr"] = {"2024-3-7", "2024-12-25"};
    rec["zeta"] = true;
    rec["alpha"] = false;
    rec["goldNum"] = 100;
    rec["myGround1FishArr"] = {Json{{"deadBool", false}, {"x", 12.5}}, "none", nullptr,
                               Json{{"y", -3}, {"eatFoodsBool", true}}};
    // Nulls stand first, last and inside nested lists, so dropping or trimming them would change a
    // length or shift the 1.
    rec["holes"] = {nullptr, Json::array({nullptr, Json::array({nullptr, 1, nullptr})}), nullptr};
    // The text with a zero byte is given its length of 3, or it would end after "a". The e with a
    // combining accent must keep its two code points rather than be merged into one.
    rec["texts"] = {"", "Größe", "鱼缸", "🐟🐠", "e\u0301", std::string("a\0b", 3), "\"q\"\\\n\t\x01/"};
    rec["Ünïcødé key 🐡"] = {{"", "empty key"}};
    rec["empty"] = {{"list", Json::array()}, {"record", Json::object()}};
    // Fifty keys from k50 down to k1 show that insertion order also survives in a larger object.
    Json many = Json::object();
    for (int i = 50; i > 0; --i)
        many["k" + std::to_string(i)] = i;
    rec["many"] = many;

    EXPECT_TRUE(sameExactly(rec, roundTrip(rec)));
}

TEST_F(LocalStoreTest, SlotsAreIndependentAndFileAppearsOnlyOnFlush)
{
    auto s = LocalStore::open("test");
    EXPECT_EQ(s.get("myObj"), nullptr);
    EXPECT_EQ(s.file(), dir_ / "test.json");
    s.set("myObj", {{"a", 1}});
    s.set("other", {{"b", 2}});
    // set changes memory alone; the file comes into being with flush.
    EXPECT_FALSE(fs::exists(s.file()));
    ASSERT_TRUE(s.flush()) << s.lastError();

    // This handle sets one slot, yet flush must also write the slot it loaded and didn't touch, or
    // "other" would vanish.
    auto t = LocalStore::open("test");
    t.set("myObj", {{"a", 3}});
    ASSERT_TRUE(t.flush()) << t.lastError();

    auto u = LocalStore::open("test");
    ASSERT_NE(u.get("myObj"), nullptr);
    ASSERT_NE(u.get("other"), nullptr);
    EXPECT_EQ((*u.get("myObj"))["a"], 3);
    EXPECT_EQ((*u.get("other"))["b"], 2);
    EXPECT_EQ(LocalStore::open("second").get("myObj"), nullptr);
}

// ---------------------------------------------------------------- names and values

TEST_F(LocalStoreTest, NamesThatCouldLeaveTheFolderAreRefused)
{
    // Besides paths, the list has a dot, a space, a non-ASCII letter and a zero byte, which would
    // cut the name short in a C call. The name of 65 letters is one over the length accepted
    // below.
    const std::string bad[] = {"", ".", "..", "../test", "a/b", "/etc/passwd", "a b", "x.json", "tést",
                               std::string("a\0b", 3), std::string(65, 'a'), "a\\b"};
    for (const auto& name : bad) {
        SCOPED_TRACE(name);
        EXPECT_THROW(LocalStore::open(name), std::invalid_argument);
    }
    // The accepted names show the permitted characters and the longest length, 64.
    for (const std::string& good : std::vector<std::string>{"test", "A-z_09", std::string(64, 'a')}) {
        auto s = LocalStore::open(good);
        EXPECT_EQ(s.file(), dir_ / (good + ".json"));
    }
}

TEST_F(LocalStoreTest, ValuesThatCouldNotComeBackAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        Json value;
        // A path of slot, keys and list indexes: "myObj/a/1" is the second element of list a.
        const char* where; // the message must point here
    };
    // The first three values are valid JSON but not objects, and a slot must hold an object. In
    // the bad texts, \xc3 opens a two-byte character that "(" can't complete. The depth case has
    // the file's outer object and the record around MAX_DEPTH - 1 lists, making MAX_DEPTH + 1
    // levels, one too many.
    const Case cases[] = {
        {"list as slot", Json::array({1}), "myObj"},
        {"number as slot", Json(5), "myObj"},
        {"null as slot", Json(), "myObj"},
        {"NaN", Json{{"a", {1, nan}}}, "myObj/a/1"},
        {"infinity deep", Json{{"a", {{"b", -inf}}}}, "myObj/a/b"},
        {"bad UTF-8 text", Json{{"t", "\xc3("}}, "myObj/t"},
        {"bad UTF-8 key", Json{{"\xff", 1}}, "myObj/"},
        {"binary", Json{{"bin", Json::binary({1, 2, 3})}}, "myObj/bin"},
        {"nested too deep", Json{{"deep", nested(LocalStore::MAX_DEPTH - 1)}}, "myObj/deep/0/0"},
        {"too many keys", [] {
             // The loop includes MAX_KEYS itself, so the object has one key more than allowed.
             Json many = Json::object();
             for (std::size_t i = 0; i <= LocalStore::MAX_KEYS; ++i)
                 many["k" + std::to_string(i)] = i;
             return Json{{"a", {{"many", many}}}};
         }(), "myObj/a/many"},
    };
    auto s = LocalStore::open("test");
    s.set("myObj", {{"kept", 1}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reaching the line after set means the value was accepted. Another kind of exception
        // isn't caught here and fails the test as well.
        try {
            s.set("myObj", c.value);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
        // A refused set must leave the slot as it was, so each case finds the record stored before
        // the loop.
        ASSERT_NE(s.get("myObj"), nullptr);
        EXPECT_EQ(*s.get("myObj"), (Json{{"kept", 1}}));
    }
}

// ---------------------------------------------------------------- damaged files

TEST_F(LocalStoreTest, DamagedFileIsMovedAsideAndStoreReadsEmpty)
{
    // The valid text from which the truncated and trailing-junk cases are cut or extended, so that
    // each differs from a good file by that one defect.
    Json good = {{"myObj", {{"goldNum", 250}, {"dateArr", {"2024-1-1"}}}}};
    const std::string valid = good.dump();
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Some of these are sound JSON of the wrong shape, since the file must be an object of
    // objects. The 80000 lists could exhaust the stack of a reader that recursed before checking
    // depth; the last case is a single level over the limit.
    const Case cases[] = {
        {"empty", ""},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"one byte short", valid.substr(0, valid.size() - 1)},
        {"garbage", "\xff\xfe\x00\x01garbage"},
        {"zeros", std::string(4096, '\0')},
        {"trailing junk", valid + "x"},
        {"top is a list", "[1,2,3]"},
        {"top is null", "null"},
        {"slot is not a record", R"({"myObj": 5})"},
        {"slot is a list", R"({"myObj": [1]})"},
        {"bad UTF-8", "{\"myObj\": {\"a\": \"\xc3(\"}}"},
        {"one object of too many keys", [] {
             // Written as text because set would refuse such a record. The comma comes before
             // every key but the first: "k0": 1,"k1": 1 and so on up to MAX_KEYS, one key too
             // many.
             std::string t = "{\"myObj\": {\"many\": {";
             for (std::size_t i = 0; i <= LocalStore::MAX_KEYS; ++i)
                 t += (i ? ",\"k" : "\"k") + std::to_string(i) + "\": 1";
             return t + "}}}";
         }()},
        {"nested 80000 deep", "{\"myObj\": {\"a\": " + std::string(80000, '[') + std::string(80000, ']') + "}}"},
        {"nested one level too deep",
         "{\"myObj\": {\"a\": " + std::string(LocalStore::MAX_DEPTH - 1, '[') + std::string(LocalStore::MAX_DEPTH - 1, ']') + "}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir_ / "test.json";
        writeBytes(file, c.bytes);

        // The capture must begin before open, because the damage is reported while loading.
        testing::internal::CaptureStderr();
        auto s = LocalStore::open("test");
        std::string err = testing::internal::GetCapturedStderr();

        EXPECT_EQ(s.get("myObj"), nullptr);
        EXPECT_NE(err.find(file.string()), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(file));
        auto names = filesIn(dir_);
        ASSERT_EQ(names.size(), 1u);
        // rfind with position 0 can match only at the start, so this is a prefix test that leaves
        // the suffix free.
        EXPECT_EQ(names[0].rfind("test.json.damaged-", 0), 0u) << names[0];
        // The copy must hold the very bytes found, so that nothing in a damaged file is lost by
        // moving it.
        EXPECT_EQ(readBytes(dir_ / names[0]), c.bytes);
        EXPECT_NE(err.find(names[0]), std::string::npos) << err;

        // The game starts over and its first save works.
        s.set("myObj", {{"goldNum", 100}});
        ASSERT_TRUE(s.flush()) << s.lastError();
        EXPECT_EQ((*LocalStore::open("test").get("myObj"))["goldNum"], 100);

        // Both the moved copy and the new save go, because the next case again expects exactly one
        // file after opening.
        fs::remove(dir_ / names[0]);
        fs::remove(file);
    }
}

TEST_F(LocalStoreTest, EarlierDamagedCopyIsNeverOverwritten)
{
    const fs::path file = dir_ / "test.json";
    const std::string contents[] = {"first{", "second[", "third\""};
    // Every open here reports damage; the capture keeps those expected messages out of the test
    // output.
    testing::internal::CaptureStderr();
    for (const auto& c : contents) {
        writeBytes(file, c);
        // Opening alone moves the file aside, so the result isn't needed. If two opens chose the
        // same name, one of the three texts would be missing below.
        LocalStore::open("test");
    }
    testing::internal::GetCapturedStderr();
    std::vector<std::string> kept;
    for (const auto& n : filesIn(dir_))
        kept.push_back(readBytes(dir_ / n));
    // Sorted by content, so the check doesn't depend on how the copies are named or in which order
    // those names sort.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first{", "second[", "third\""}));
}

TEST_F(LocalStoreTest, StaleTempFilesOfDeadProcessesAreRemoved)
{
    // The child exits at once, which yields a process number that was real and is now finished.
    pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0)
        ::_exit(0);
    // The wait matters: an exited child that hasn't been reaped still counts as an existing
    // process.
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);

    const std::string stale = "test.json.tmp-" + std::to_string(dead);
    const std::string live = "test.json.tmp-" + std::to_string(::getppid()); // a process that is still there
    const std::string otherStore = "other.json.tmp-" + std::to_string(dead);
    for (const auto& n : {stale, live, otherStore})
        writeBytes(dir_ / n, "{\"half");
    LocalStore::open("test");
    // Just the dead process's file of this store goes. The other store's leftover stays, since
    // opening "test" has no business with it.
    EXPECT_EQ(filesIn(dir_), (std::vector<std::string>{otherStore, live}));
}

// ---------------------------------------------------------------- failed writes

class LocalStoreFaultTest : public LocalStoreTest, public testing::WithParamInterface<Step> {};

TEST_F(LocalStoreTest, SaveRunsEveryStepInOrder)
{
    std::vector<Step> seen;
    // The hook is called for each step; 0 lets the step proceed, and an errno value makes it fail,
    // as the next test does with ENOSPC.
    LocalStore::setFaultHook([&](Step s) {
        seen.push_back(s);
        return 0;
    });
    auto s = LocalStore::open("test");
    s.set("myObj", {{"a", 1}});
    ASSERT_TRUE(s.flush()) << s.lastError();
    // The order carries the guarantee: data is synced before the rename, so the real name doesn't
    // come to point at unwritten bytes, and the folder is synced last to make the rename itself
    // durable.
    EXPECT_EQ(seen, (std::vector<Step>{Step::Open, Step::Write, Step::Sync, Step::Close, Step::Rename, Step::SyncDir}));
}

TEST_P(LocalStoreFaultTest, FailedStepReportsAndKeepsOldFile)
{
    const Step failing = GetParam();
    auto s = LocalStore::open("test");
    s.set("myObj", {{"goldNum", 1}});
    ASSERT_TRUE(s.flush()) << s.lastError();
    // Taken after a good save, as the state that a failure before the rename has to preserve.
    const std::string before = readBytes(s.file());

    // Only the chosen step fails. The earlier ones really run, so there may be a temp file to
    // clean up.
    LocalStore::setFaultHook([&](Step st) { return st == failing ? ENOSPC : 0; });
    s.set("myObj", {{"goldNum", 2}});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(s.flush());
    std::string err = testing::internal::GetCapturedStderr();
    LocalStore::setFaultHook({});

    // The printed message and lastError are held to the same standard: both name the file and the
    // system's reason.
    for (const std::string& msg : {err, s.lastError()}) {
        EXPECT_NE(msg.find(s.file().string()), std::string::npos) << msg;
        EXPECT_NE(msg.find(std::strerror(ENOSPC)), std::string::npos) << msg;
    }
    // No temp file is left behind whichever step failed.
    EXPECT_EQ(filesIn(dir_), std::vector<std::string>{"test.json"});
    // The folder sync comes after the rename, so it is the one step whose failure leaves the new
    // record in place.
    if (failing == Step::SyncDir) {
        // Past the rename: the new record is in place, whole, but not known
        // to be on disk.
        EXPECT_EQ((*LocalStore::open("test").get("myObj"))["goldNum"], 2);
    } else {
        EXPECT_EQ(readBytes(s.file()), before);
        EXPECT_EQ((*LocalStore::open("test").get("myObj"))["goldNum"], 1);
    }

    // The program runs on: memory still holds the new record and the next
    // save goes through.
    EXPECT_EQ((*s.get("myObj"))["goldNum"], 2);
    ASSERT_TRUE(s.flush()) << s.lastError();
    // A successful save clears the error left by the failed one.
    EXPECT_TRUE(s.lastError().empty());
    EXPECT_EQ((*LocalStore::open("test").get("myObj"))["goldNum"], 2);
}

// One run for each step of a save. A step added to WriteStep needs to be added here, in the
// expected order of SaveRunsEveryStepInOrder and in CrashDisk::apply.
INSTANTIATE_TEST_SUITE_P(EachStep, LocalStoreFaultTest,
                         testing::Values(Step::Open, Step::Write, Step::Sync, Step::Close, Step::Rename,
                                         Step::SyncDir));

TEST_F(LocalStoreTest, RealRenameFailureKeepsWhatIsThere)
{
    // The store is opened before the folder is created, because opening afterwards would move the
    // folder aside as damaged and the rename would then succeed.
    auto s = LocalStore::open("test");
    // Something that is not ours sits where the file goes.
    fs::create_directory(dir_ / "test.json");
    // The file inside proves that the failed save didn't replace or empty the folder.
    writeBytes(dir_ / "test.json" / "keep", "x");
    s.set("myObj", {{"a", 1}});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(s.flush());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find((dir_ / "test.json").string()), std::string::npos) << err;
    EXPECT_EQ(readBytes(dir_ / "test.json" / "keep"), "x");
    // The temp file is gone too; the listing shows the folder in its place and nothing else.
    EXPECT_EQ(filesIn(dir_), std::vector<std::string>{"test.json"});
}

TEST_F(LocalStoreTest, FolderThatCannotBeMadeIsReported)
{
    writeBytes(dir_ / "plain", "not a folder");
    // A folder can't be created beneath a regular file, so this fails even for root, unlike a test
    // based on permissions.
    LocalStore::setDataDir(dir_ / "plain" / "data");
    // Opening isn't where the trouble shows: the store is usable in memory, and flush is what must
    // report it.
    auto s = LocalStore::open("test");
    s.set("myObj", {{"a", 1}});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(s.flush());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find((dir_ / "plain").string()), std::string::npos) << err;
    EXPECT_EQ(readBytes(dir_ / "plain"), "not a folder");
}

// ---------------------------------------------------------------- default folder

TEST(LocalStoreDataDir, FollowsXdgThenHome)
{
    // had separates a variable that was unset from one set to an empty text, so that each can be
    // restored as it was.
    struct Env {
        const char* name;
        std::string old;
        bool had;
    };
    Env env[] = {{"XDG_DATA_HOME", "", false}, {"HOME", "", false}};
    for (auto& e : env)
        if (const char* v = std::getenv(e.name)) {
            // Copied into a string because the pointer from getenv may stop being valid once
            // setenv changes the variable.
            e.old = v;
            e.had = true;
        }

    // An explicitly set folder takes precedence, so it is cleared to let the environment decide.
    LocalStore::setDataDir({});
    ::setenv("HOME", "/home/kid", 1);
    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    // With an absolute XDG_DATA_HOME the HOME value plays no part.
    EXPECT_EQ(LocalStore::dataDir(), fs::path("/xdg/data/numberpond"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // A relative value is passed over as if unset, so the result is the same as after the unsetenv
    // below.
    EXPECT_EQ(LocalStore::dataDir(), fs::path("/home/kid/.local/share/numberpond"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(LocalStore::dataDir(), fs::path("/home/kid/.local/share/numberpond"));
    // An explicit folder is used as given, with no application folder appended.
    LocalStore::setDataDir("/chosen");
    EXPECT_EQ(LocalStore::dataDir(), fs::path("/chosen"));
    LocalStore::setDataDir({});

    // The environment belongs to the whole process, so later tests would otherwise inherit these
    // invented folders.
    for (auto& e : env)
        e.had ? ::setenv(e.name, e.old.c_str(), 1) : ::unsetenv(e.name);
}

// ---------------------------------------------------------------- killed while saving

// Big enough that a save spans many pages, so kills land inside writes.
Json progressRecord(std::int64_t n)
{
    // Everything is derived from n, so the parent can rebuild the full expected record from the
    // number found on disk and compare every field, not just the number.
    Json fish = Json::array();
    for (int i = 0; i < 1500; ++i)
        fish.push_back({{"i", i}, {"x", (n + i) * 0.1}, {"name", "fish " + std::to_string(n + i)}, {"hole", nullptr}});
    // The -0.0 comes last, so a record that lost its tail or passed through inexact number
    // handling would fail the comparison.
    return {{"n", n}, {"goldNum", n % 10000}, {"fish", fish}, {"last", -0.0}};
}

// The child saves in a loop and reports each save that returned true; the
// parent kills it at a random moment within a save. The file must then
// parse, hold a whole record, and be the last reported save or the one
// being written.
TEST_F(LocalStoreTest, KilledWhileSavingNeverTearsOrLosesTheFile)
{
    using Clock = std::chrono::steady_clock;
    // A fixed seed repeats the sequence of delays, though the moment a kill lands still depends on
    // scheduling.
    std::mt19937 rng(20240307);
    std::uniform_real_distribution<double> within(0.0, 1.0);
    // The number found after the latest kill. It carries over from round to round, because all the
    // children work on the same file.
    std::int64_t onDisk = 0;
    // How long one save takes here, learnt from the children's reports, so
    // the kills spread over a save whatever the disk's speed.
    double saveUs = 1000;
    const int kills = 200;

    for (int k = 0; k < kills; ++k) {
        // Carries the child's reports, each one 8-byte number. Pipe writes this small are atomic,
        // so a kill can't leave half a report.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            // The child leaves through _exit on every path, so it doesn't run the test framework's
            // exit handlers or flush output buffers copied from the parent. Codes 2 and 3 tell a
            // failed report from a failed save.
            auto s = LocalStore::open("test");
            // Counting resumes from the saved record, or from 0 when there is none, and this
            // starting number is sent as the first report.
            std::int64_t n = s.get("myObj") ? (*s.get("myObj"))["n"].get<std::int64_t>() : 0;
            if (::write(fds[1], &n, sizeof n) != sizeof n)
                ::_exit(2);
            for (int i = 0; i < 100000; ++i) {
                // A number is reported after flush has returned true, so every number the parent
                // reads stands for a finished save.
                s.set("myObj", progressRecord(++n));
                if (!s.flush())
                    ::_exit(3);
                if (::write(fds[1], &n, sizeof n) != sizeof n)
                    ::_exit(2);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        // Returns false at end of file as well, which is how the draining loop below stops.
        auto readReport = [&](std::int64_t& v) { return ::read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v); };

        std::int64_t started = -1;
        ASSERT_TRUE(readReport(started));
        // The new child must start from exactly what the parent read after the previous kill.
        ASSERT_EQ(started, onDisk) << "child " << k << " did not see the last save";
        // Let 0, 1 or 2 saves finish first, then kill somewhere in the next.
        std::int64_t confirmed = started, v;
        auto last = Clock::now();
        // With k = 4, for example, one report is awaited, as 4 % 3 is 1.
        for (int j = 0; j < k % 3; ++j) {
            ASSERT_TRUE(readReport(v));
            confirmed = v;
            auto now = Clock::now();
            // The first interval starts at the child's opening report and not at the end of a
            // save, so it isn't measured. Later ones move the estimate by a fifth: 1000 with a
            // measured 2000 gives 0.8 * 1000 + 0.2 * 2000 = 1200.
            if (j > 0)
                saveUs = 0.8 * saveUs + 0.2 * std::chrono::duration<double, std::micro>(now - last).count();
            last = now;
        }
        ::usleep(static_cast<useconds_t>(within(rng) * saveUs));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // Guards against a child that stopped by itself with an error, which would make the round
        // prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended by itself, status " << status;
        // Reports sent before the kill may still wait in the pipe and count as finished saves. The
        // loop ends because the parent has closed its own write end and the child's closed with
        // its death.
        while (readReport(v))
            confirmed = v;
        ::close(fds[0]);

        testing::internal::CaptureStderr();
        auto s = LocalStore::open("test");
        std::string err = testing::internal::GetCapturedStderr();
        // An interrupted save must not look like a damaged file, so opening has to stay silent.
        ASSERT_TRUE(err.empty()) << "after kill " << k << ": " << err;
        const Json* rec = s.get("myObj");
        onDisk = rec ? (*rec)["n"].get<std::int64_t>() : 0; // nothing yet before the first save
        // If 7 was the last report, the file may hold 7, or 8 when the kill fell after the rename
        // but before the report. Anything lower lost a finished save, and anything higher wasn't
        // being written.
        ASSERT_GE(onDisk, confirmed) << "after kill " << k << ": went back before a finished save";
        ASSERT_LE(onDisk, confirmed + 1) << "after kill " << k;
        if (rec) {
            ASSERT_TRUE(sameExactly(progressRecord(onDisk), *rec)) << "after kill " << k;
        }
    }
    // Makes sure that saves really happened; otherwise the bounds above could hold with no record
    // at all.
    EXPECT_GT(onDisk, 0);
    // Children killed in mid-save may leave temp files. The next open removes them, as their
    // process has already been waited for.
    EXPECT_EQ(filesIn(dir_), std::vector<std::string>{"test.json"});
}


// ---------------------------------------------------------------- hostile folders

TEST_F(LocalStoreTest, DeepestAcceptedRecordComesBackAndTheFileGrowsLinearly)
{
    // As deep as set() allows: it must also load, or a save would be lost.
    Json deep = {{"goldNum", 7}, {"deep", nested(LocalStore::MAX_DEPTH - 2)}};
    // The outer object and the record add two levels to these MAX_DEPTH - 2 lists, which reaches
    // the limit exactly.
    EXPECT_TRUE(sameExactly(deep, roundTrip(deep)));

    // Indentation does not follow the nesting: the file stays within a few
    // bytes a field of the compact text, however deep the values go.
    auto s = LocalStore::open("test");
    s.set("myObj", deep);
    s.set("other", {{"a", nested(200)}, {"b", {{"c", {1, 2}}}}});
    ASSERT_TRUE(s.flush()) << s.lastError();
    const Json both = {{"myObj", deep}, {"other", *s.get("other")}};
    // With one space a level, 200 nested lists would add 1 + 2 + ... + 200 = 20100 bytes on the
    // way in alone. The 64 spare bytes leave room for a few line breaks and no more.
    EXPECT_LE(readBytes(s.file()).size(), both.dump().size() + 64);
    EXPECT_TRUE(sameExactly(both["other"], *LocalStore::open("test").get("other")));
}

// A number too large for a double damages its own field only: it reads as
// null, the field's default, and everything else in the file is kept, with
// a message naming the file and the line. Texts that look like one are texts.
TEST_F(LocalStoreTest, ANumberOutOfRangeDamagesOnlyItsField)
{
    // A 1 followed by 400 zeros, far above the largest double, about 1.8e308, and written without
    // an exponent, so it must be noticed by its size.
    const std::string bigWhole = "1" + std::string(400, '0');
    struct Case {
        const char* what;
        std::string text;
        Json want; // slot myObj
        std::string line;
    } const cases[] = {
        {"gold", R"({"myObj": {"goldNum": 1e400, "fish": [1, 2]}})", Json::parse(R"({"goldNum": null, "fish": [1, 2]})"), "line 1"},
        {"negative, in a list, on line 3", "{\"myObj\": {\"dateArr\": [\"2026-1-1\"],\n\"a\": [1,\n -1.5E+999, 2]}}",
         Json::parse(R"({"dateArr": ["2026-1-1"], "a": [1, null, 2]})"), "line 3"},
        {"a whole number of 401 digits", "{\"myObj\": {\"n\": " + bigWhole + ", \"m\": 5}}",
         Json::parse(R"({"n": null, "m": 5})"), "line 1"},
        {"a key and a text that look like one", R"({"myObj": {"1e400": "1e400", "x": 1e400}})",
         Json::parse(R"({"1e400": "1e400", "x": null})"), "line 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir_ / "test.json";
        writeBytes(file, c.text);
        testing::internal::CaptureStderr();
        auto s = LocalStore::open("test");
        const std::string err = testing::internal::GetCapturedStderr();
        // Checked with ASSERT because the next line dereferences the pointer.
        ASSERT_NE(s.get("myObj"), nullptr) << err;
        EXPECT_TRUE(sameExactly(c.want, *s.get("myObj")));
        EXPECT_NE(err.find(file.string()), std::string::npos) << err;
        EXPECT_NE(err.find(c.line), std::string::npos) << err;
        // The file keeps its name: a single bad number isn't reason enough to move the whole file
        // aside.
        EXPECT_EQ(filesIn(dir_), std::vector<std::string>{"test.json"});
    }
    // A number too small is 0, as it always was, and says nothing.
    writeBytes(dir_ / "test.json", R"({"myObj": {"tiny": 1e-400}})");
    // Underflow gives a usable value, so in contrast to the cases above it is no damage and needs
    // no message.
    testing::internal::CaptureStderr();
    auto s = LocalStore::open("test");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ((*s.get("myObj"))["tiny"], 0.0);
}

// Objects large and small keep their order; a repeated key keeps its first
// place and takes its last value, as before; the largest object accepted
// loads and saves.
TEST_F(LocalStoreTest, LargeObjectsKeepTheirOrderAndRepeatedKeysTheLastValue)
{
    // The sizes run from a handful of keys up to the limit, so a different way of looking up keys
    // in large objects would be exercised too.
    for (std::size_t n : {std::size_t(3), std::size_t(17), std::size_t(5000), LocalStore::MAX_KEYS}) {
        SCOPED_TRACE(n);
        std::string t = "{\"myObj\": {\"big\": {";
        Json want = Json::object();
        for (std::size_t i = 0; i < n; ++i) {
            // 7919 is prime, so the keys are all different as long as n isn't a multiple of it.
            // For n = 3 they come as k0, k2, k1.
            const std::string k = "k" + std::to_string((i * 7919) % n); // not in sorted order
            t += (i ? ",\"" : "\"") + k + "\": " + std::to_string(i);
            // Assigning to a key that exists replaces its value without moving it, so want also
            // models the repeated keys below.
            want[k] = i;
        }
        // The first key again, and one in the middle: first place, last value.
        const std::string first = "k0", middle = "k" + std::to_string((n / 2 * 7919) % n);
        // At the largest size the text has MAX_KEYS + 2 members but MAX_KEYS different keys, so
        // repeats must not count towards the limit. The field "after" shows that reading goes on
        // correctly past the large object.
        t += ",\"" + first + "\": \"again\", \"" + middle + "\": \"twice\"}, \"after\": 1}}";
        want[first] = "again";
        want[middle] = "twice";
        writeBytes(dir_ / "test.json", t);
        auto s = LocalStore::open("test");
        ASSERT_NE(s.get("myObj"), nullptr);
        EXPECT_TRUE(sameExactly(Json({{"big", want}, {"after", 1}}), *s.get("myObj")));
        EXPECT_TRUE(sameExactly(*s.get("myObj"), roundTrip(*s.get("myObj"))));
    }
}

TEST_F(LocalStoreTest, TextThatLooksDeepIsNotNesting)
{
    // The quote and backslash are escaped in the file. A depth check that took the escaped quote
    // for the end of the text would go on to count the 5000 braces as nesting.
    Json rec = {{"t", std::string(5000, '[') + "\"\\" + std::string(5000, '{')}};
    EXPECT_TRUE(sameExactly(rec, roundTrip(rec)));
}

// Whatever sits in the file's place that is not a regular file is damaged,
// and reading it never waits: a FIFO with no writer would block a plain open.
TEST_F(LocalStoreTest, NonRegularFilesAreMovedAsideWithoutBlocking)
{
    const fs::path file = dir_ / "test.json";
    for (const char* kind : {"fifo", "folder"}) {
        SCOPED_TRACE(kind);
        if (std::string(kind) == "fifo")
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << std::strerror(errno);
        else
            fs::create_directory(file);

        testing::internal::CaptureStderr();
        // Opening runs in another thread so that a blocked open fails the test after ten seconds
        // instead of hanging it.
        auto opening = std::async(std::launch::async, [] { return LocalStore::open("test").get("myObj") == nullptr; });
        if (opening.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Let the stuck reader go before failing.
            int w = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
            // Opening the write end lets a reader waiting on the FIFO proceed, and closing it
            // gives that reader end of file. Without this, get below would wait forever.
            if (w >= 0)
                ::close(w);
            ADD_FAILURE() << "opening the store blocked";
        }
        EXPECT_TRUE(opening.get());
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
        // symlink_status looks at the name itself, so even a dangling link left there would count
        // as present.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
        auto names = filesIn(dir_);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind("test.json.damaged-", 0), 0u);
        // remove_all because the moved item may be a folder; the next kind needs an empty
        // directory again.
        fs::remove_all(dir_ / names[0]);
    }
}

// A file we may not read is not ours to judge: it stays as it is, the store
// reads empty and never saves over it, and the run says so once.
TEST_F(LocalStoreTest, UnreadableStoreIsLeftAloneAndReportedOnce)
{
    const fs::path file = dir_ / "test.json";
    const std::string theirs = R"({"myObj": {"goldNum": 4321, "dateArr": ["2025-1-1"]}})";
    writeBytes(file, theirs);
    // With no permission bits left, an ordinary user can't read the file, not even its owner.
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    // The folder is open to everyone, so the child could rename or replace the file. That it stays
    // put is then the store's doing and not the system's.
    ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);

    // Root reads anything, so the check runs as an unprivileged user.
    int fds[2];
    // Collects the child's standard error, which dup2 directs into the pipe, so the parent can
    // count the messages.
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(fds[0]);
        ::dup2(fds[1], 2);
        // The group goes first, because after giving up root the process may no longer change it.
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(10);
        if (::access(file.c_str(), R_OK) == 0)
            ::_exit(77); // this user may read it after all
        // Each bit names one broken promise: 1 a record was returned, 2 the store isn't locked
        // out, 4 a save succeeded, 8 the error doesn't name the file. An exit status of 6 would
        // mean 2 and 4 together.
        int bad = 0;
        // Three opens in one process, because the message is due once per run and not once per
        // open.
        for (int i = 0; i < 3; ++i) {
            auto s = LocalStore::open("test");
            bad |= s.get("myObj") != nullptr ? 1 : 0;
            bad |= s.lockedOut() ? 0 : 2;
            s.set("myObj", {{"goldNum", 100}});
            bad |= s.flush() ? 4 : 0;
            bad |= s.lastError().find(file.string()) == std::string::npos ? 8 : 0;
        }
        ::_exit(bad);
    }
    ::close(fds[1]);
    std::string err;
    char buf[512];
    // Reads to end of file before waiting, so the child can't get stuck on a full pipe while the
    // parent waits for it.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        err.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::chmod(file.c_str(), 0600);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "this user can read any file";
    EXPECT_EQ(WEXITSTATUS(status), 0) << err;

    EXPECT_EQ(filesIn(dir_), std::vector<std::string>{"test.json"});
    EXPECT_EQ(readBytes(file), theirs);
    // Counts how often the path was printed. The refused saves put it in lastError but must not
    // print it again.
    size_t reports = 0;
    for (size_t at = err.find(file.string()); at != std::string::npos; at = err.find(file.string(), at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u) << err;
    EXPECT_NE(err.find("not be saved"), std::string::npos) << err;
}

// ---------------------------------------------------------------- crash points

// The disk as a crash leaves it: names and contents survive only as far as
// they were flushed. A journal keeps folder changes in order, so any prefix
// of the unflushed ones may have reached the disk; file data that was not
// flushed is lost.
struct CrashDisk {
    // One entry of the journal: a name made or moved in the folder, with the inode it then refers
    // to.
    struct Change {
        bool rename;
        std::string from, to; // a create names only `to`
        int inode;
    };
    // Names lead to inode numbers and those lead to contents, held apart because a file's data and
    // its name reach the disk separately. The live maps are what the running program sees, the
    // durable ones what a crash can't take away.
    std::map<std::string, int> durableNames, liveNames;
    std::map<int, std::string> durableData, liveData;
    std::vector<Change> unflushed;
    int nextInode = 1;

    // Places a file that was wholly on disk before the save began, so it enters both views and
    // leaves nothing in the journal.
    void create(const std::string& name, const std::string& bytes)
    {
        int i = nextInode++;
        durableNames[name] = liveNames[name] = i;
        durableData[i] = liveData[i] = bytes;
    }
    void apply(const LocalStore::FileOp& op)
    {
        const std::string path = op.path.filename().string();
        switch (op.step) {
        case Step::Open: {
            // A fresh inode with no durable data yet: should its name survive a crash without a
            // sync, the file comes back empty.
            int i = nextInode++;
            liveNames[path] = i;
            liveData[i].clear();
            unflushed.push_back({false, "", path, i});
            break;
        }
        // Appends, so a record written in several pieces adds up. at throws if the name was never
        // opened, which exposes steps out of order.
        case Step::Write: liveData[liveNames.at(path)] += op.data; break;
        // Makes the contents durable but not the name, which still waits in the journal.
        case Step::Sync: durableData[liveNames.at(path)] = liveData[liveNames.at(path)]; break;
        case Step::Close: break;
        case Step::Rename: {
            const std::string to = op.to.filename().string();
            // The inode moves to the new name along with its data. The file that had that name
            // remains in the durable view until the rename is flushed.
            int i = liveNames.at(path);
            liveNames.erase(path);
            liveNames[to] = i;
            unflushed.push_back({true, path, to, i});
            break;
        }
        case Step::SyncDir:
            // Every pending change becomes durable at once, after which no part of the journal can
            // be lost.
            durableNames = afterCrash(unflushed.size());
            unflushed.clear();
            break;
        }
    }
    // Replays the first changesKept entries over the durable names. With test.json as inode 1 and
    // a pending create of a temp file as 2 and its rename, keeping 0 gives test.json = 1, keeping
    // 1 adds the temp name, and keeping 2 gives test.json = 2 alone.
    std::map<std::string, int> afterCrash(size_t changesKept) const
    {
        auto names = durableNames;
        for (size_t k = 0; k < changesKept; ++k) {
            const Change& c = unflushed[k];
            if (c.rename)
                names.erase(c.from);
            names[c.to] = c.inode;
        }
        return names;
    }
    void writeTo(const fs::path& dir, size_t changesKept) const
    {
        for (const auto& [name, inode] : afterCrash(changesKept)) {
            // An inode that was never synced has no durable data and is written as an empty file,
            // the worst case for a name that got ahead of its contents.
            auto d = durableData.find(inode);
            writeBytes(dir / name, d == durableData.end() ? std::string() : d->second);
        }
    }
};

// Every crash point of a save, with every amount of unflushed folder change
// reaching the disk: the next start finds the previous record or the new
// one, never less, and says nothing of damage.
TEST_F(LocalStoreTest, EveryCrashPointOfASaveKeepsThePreviousOrTheNewRecord)
{
    const Json before = {{"goldNum", 4321}, {"dateArr", {"2026-3-6"}}};
    const Json after = {{"goldNum", 4300}, {"dateArr", {"2026-3-6", "2026-3-7"}}};
    for (bool firstSave : {true, false}) {
        SCOPED_TRACE(firstSave ? "first save" : "a later save");
        const fs::path live = dir_ / "live";
        fs::create_directories(live);
        LocalStore::setDataDir(live);
        std::string old;
        if (!firstSave) {
            // This earlier save is made before the trace hook is set, so its steps aren't part of
            // the recording.
            auto s = LocalStore::open("test");
            s.set("myObj", before);
            ASSERT_TRUE(s.flush());
            old = readBytes(s.file());
        }
        std::vector<LocalStore::FileOp> ops;
        // Each step is copied with its paths and data, so one real save can be replayed many times
        // without touching the store.
        LocalStore::setTraceHook([&](const LocalStore::FileOp& op) { ops.push_back(op); });
        auto s = LocalStore::open("test");
        s.set("myObj", after);
        ASSERT_TRUE(s.flush());
        LocalStore::setTraceHook({});
        ASSERT_FALSE(ops.empty());

        // Includes both ends: 0 is a crash before the first step, ops.size() one after the save
        // has finished.
        for (size_t prefix = 0; prefix <= ops.size(); ++prefix) {
            CrashDisk disk;
            if (!firstSave)
                disk.create("test.json", old);
            for (size_t k = 0; k < prefix; ++k)
                disk.apply(ops[k]);
            // With a create and a rename pending, this tries 0, 1 and 2 of them; after the folder
            // sync just 0 remains.
            for (size_t kept = 0; kept <= disk.unflushed.size(); ++kept) {
                SCOPED_TRACE("crash after " + std::to_string(prefix) + " steps, " + std::to_string(kept) +
                             " folder changes on disk");
                const fs::path crashed = dir_ / ("crash-" + std::to_string(prefix) + "-" + std::to_string(kept));
                fs::create_directories(crashed);
                disk.writeTo(crashed, kept);
                LocalStore::setDataDir(crashed);
                testing::internal::CaptureStderr();
                auto next = LocalStore::open("test");
                std::string err = testing::internal::GetCapturedStderr();
                EXPECT_TRUE(err.empty()) << err;
                const Json* got = next.get("myObj");
                if (!got) {
                    // Finding no record is acceptable when there was none before, which holds for
                    // the first save alone.
                    EXPECT_TRUE(firstSave) << "the previous record is lost";
                } else {
                    EXPECT_TRUE(sameExactly(before, *got) || sameExactly(after, *got)) << got->dump();
                }
                // Once flush has returned true the old record is no longer good enough, however
                // the crash falls.
                if (prefix == ops.size()) {
                    ASSERT_NE(got, nullptr);
                    EXPECT_TRUE(sameExactly(after, *got)) << "a finished save is on disk";
                }
                fs::remove_all(crashed);
            }
        }
        // The store is still pointed at a crash folder that has been removed, so it is set back
        // before the next round.
        LocalStore::setDataDir(dir_);
        fs::remove_all(live);
    }
}

} // namespace
