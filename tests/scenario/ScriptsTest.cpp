// Runs every scenario under scripts/ against the real app binary, headless,
// with the shipped assets: a scenario is a folder of numbered scripts run in
// turn on one data folder (a restart between them), optionally starting
// from a saved record in store.json.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

const fs::path kScripts = fs::path(__FILE__).parent_path() / "scripts";

std::vector<std::string> scenarios() {
    std::vector<std::string> v;
    if (!fs::is_directory(kScripts)) return v;
    for (auto& e : fs::directory_iterator(kScripts))
        if (e.is_directory()) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

struct AppRun {
    int code;
    std::string output;
};

AppRun runApp(const std::string& args, const fs::path& cwd = fs::temp_directory_path()) {
    std::string cmd = "cd '" + cwd.string() + "' && " + std::string(NP_BIN_DIR) + "/numberpond " + args + " 2>&1";
    AppRun r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int st = pclose(p);
    r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

class Scenario : public ::testing::TestWithParam<std::string> {};

TEST_P(Scenario, Passes) {
    fs::path dir = kScripts / GetParam();
    fs::path data = fs::temp_directory_path() / ("numberpond-scenario-" + GetParam() + "-" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    if (fs::exists(dir / "store.json")) fs::copy_file(dir / "store.json", data / "test.json");
    fs::path shots = fs::path(NP_BIN_DIR) / "screenshots" / GetParam();
    fs::create_directories(shots);
    std::vector<fs::path> parts;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".script") parts.push_back(e.path());
    std::sort(parts.begin(), parts.end());
    ASSERT_FALSE(parts.empty()) << dir;
    for (auto& s : parts) {
        std::string size = s.stem().string().find("hd") != std::string::npos ? " --size 1920x1080" : "";
        // Screenshots land in the build tree: the scripts name bare files.
        std::string args = "--headless --script " + s.string() + " --data-dir " + data.string() +
                           " --today 2026-03-07 --seed 3" + size;
        AppRun r = runApp("--assets " + (fs::path(NP_BIN_DIR) / "assets").string() + " " + args, shots);
        std::ofstream(shots / (s.stem().string() + ".log")) << r.output;
        EXPECT_EQ(r.code, 0) << s.filename() << "\n" << r.output;
        if (r.code != 0) break;
    }
    fs::remove_all(data);
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Scenario);
INSTANTIATE_TEST_SUITE_P(Scripts, Scenario, ::testing::ValuesIn(scenarios()),
                         [](const ::testing::TestParamInfo<std::string>& p) { std::string n = p.param; for (auto& c : n) if (!isalnum((unsigned char)c)) c = '_'; return n; });

// The command line itself: a bad option and a failed expectation say so.
TEST(CommandLine, BadOptionsAndFailedExpectationsExitNonZeroWithAClearMessage) {
    AppRun r = runApp("--headless");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("--headless needs --script FILE"), std::string::npos) << r.output;
    r = runApp("--frobnicate");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("unknown option --frobnicate"), std::string::npos) << r.output;
    fs::path f = fs::temp_directory_path() / ("numberpond-cli-" + std::to_string(getpid()) + ".script");
    std::ofstream(f) << "wait 3000\nexpect start_btn1 currentFrame == 4\n";
    fs::path data = fs::temp_directory_path() / ("numberpond-cli-data-" + std::to_string(getpid()));
    // The shell's stand-in screens with the real sounds.
    fs::path assets = fs::temp_directory_path() / ("numberpond-cli-assets-" + std::to_string(getpid()));
    fs::remove_all(assets);
    fs::copy(NP_TEST_DATA "/shell", assets, fs::copy_options::recursive);
    fs::create_directory_symlink(fs::path(NP_BIN_DIR) / "assets" / "sounds", assets / "sounds");
    r = runApp("--headless --script " + f.string() + " --data-dir " + data.string() + " --assets " + assets.string());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find(":2: expect start_btn1 currentFrame == 4"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("found currentFrame 1 on Clip \"start_btn1\""), std::string::npos) << r.output;
    r = runApp("--headless --script " + f.string() + " --assets /nonexistent-assets");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("nonexistent-assets"), std::string::npos) << r.output;
    fs::remove(f);
    fs::remove_all(data);
    fs::remove_all(assets);
}

} // namespace
