// Cooks the speech table into one WAV per line: renders the words with an
// offline speech engine, trims the silence around them, brings every line to
// the same loudness under a limiter and writes 44100 Hz 16-bit mono.
//
//   np_speechcook --table lines.tsv --out DIR --work DIR --manifest FILE
//                 --engine flite|espeak-ng --engine-path PATH [--voice V]
//                 [--stretch F] [--jobs N]
//
// Only rows whose words, options or rendering changed are rendered again:
// the work folder keeps a key per row, made from everything that shapes the
// file, including this program's own bytes.
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Dsp.hpp"
#include "SpeechTable.hpp"
#include "Tool.hpp"
#include "Wav.hpp"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// One loudness for every line, as a meter hears it; peaks sit about 10 dB above.
constexpr double kTargetLufs = -19.5;
constexpr double kCeiling = 0.89;   // -1 dBFS
constexpr int kRate = 44100;

struct Options {
    fs::path table, out, work, manifest;
    std::string engine = "flite", enginePath = "flite", voice;
    double stretch = 1.0;
    int jobs = 2;
};

std::uint64_t fnv(std::uint64_t h, const std::string& s)
{
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    h ^= 0xFF; // separator, so ("ab","c") and ("a","bc") differ
    h *= 1099511628211ULL;
    return h;
}

std::string selfDigest(const char* argv0)
{
    std::ifstream in("/proc/self/exe", std::ios::binary);
    if (!in)
        in.open(argv0, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return std::to_string(fnv(14695981039346656037ULL, s.str()));
}

std::string hex(std::uint64_t v)
{
    char b[17];
    std::snprintf(b, sizeof b, "%016llx", (unsigned long long)v);
    return b;
}

std::string readAll(const fs::path& p)
{
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the engine with an argument vector (no shell, so the words need no quoting).
void runEngine(const std::vector<std::string>& args, const fs::path& errFile, const std::string& what)
{
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0)
        throw std::runtime_error(what + ": cannot start " + args[0] + ": " + std::strerror(rc));
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(what + ": " + args[0] + " failed: " + readAll(errFile));
}

std::vector<std::string> engineArgs(const Options& o, const speech::Line& l, double stretch, const fs::path& wav)
{
    if (o.engine == "flite") {
        char s[32];
        std::snprintf(s, sizeof s, "duration_stretch=%.3f", stretch);
        return {o.enginePath, "-voice", o.voice.empty() ? "slt" : o.voice, "--setf", s, "-t", l.words, "-o", wav.string()};
    }
    // espeak-ng: words per minute rather than a stretch.
    return {o.enginePath, "-v", o.voice.empty() ? "en-us+f3" : o.voice, "-s", std::to_string(int(std::lround(150 / stretch))),
            "-w", wav.string(), l.words};
}

audio::Buffer cook(audio::Buffer raw)
{
    // Down to mono.
    audio::Buffer b;
    b.rate = raw.rate;
    b.channels = 1;
    b.samples.resize(raw.frames());
    for (std::size_t f = 0; f < raw.frames(); ++f) {
        double sum = 0;
        for (int c = 0; c < raw.channels; ++c)
            sum += raw.samples[f * raw.channels + c];
        b.samples[f] = float(sum / raw.channels);
    }
    audio::highpass(b, 70.0);
    auto span = audio::soundingSpan(b, 40.0);
    if (span.empty())
        throw std::runtime_error("the engine produced silence");
    // A short lead keeps the first consonant whole; the tail lets the last one ring out.
    audio::trimTo(b, span, 0.015, 0.060);
    b = audio::resample(b, kRate);
    // Normalise, limit, and correct once for what the limiter took off.
    for (int pass = 0; pass < 2; ++pass) {
        double level = audio::integratedLufs(b);
        audio::applyGain(b, audio::dbToGain(kTargetLufs - level));
        audio::limit(b, kCeiling, 0.003, false);
    }
    return b;
}

int run(int argc, char** argv)
{
    Options o;
    tool::parseArgs(argc, argv,
                    {{"--table", [&](const std::string& v) { o.table = v; }},
                     {"--out", [&](const std::string& v) { o.out = v; }},
                     {"--work", [&](const std::string& v) { o.work = v; }},
                     {"--manifest", [&](const std::string& v) { o.manifest = v; }},
                     {"--engine", [&](const std::string& v) { o.engine = v; }},
                     {"--engine-path", [&](const std::string& v) { o.enginePath = v; }},
                     {"--voice", [&](const std::string& v) { o.voice = v; }},
                     {"--stretch", [&](const std::string& v) { o.stretch = std::stod(v); }},
                     {"--jobs", [&](const std::string& v) { o.jobs = std::max(1, std::stoi(v)); }}});
    if (o.table.empty() || o.out.empty() || o.work.empty() || o.manifest.empty())
        throw std::runtime_error("--table, --out, --work and --manifest are required");
    if (o.engine != "flite" && o.engine != "espeak-ng")
        throw std::runtime_error("engine '" + o.engine + "' is neither flite nor espeak-ng");

    auto lines = speech::readTable(o.table);
    fs::create_directories(o.out);
    fs::create_directories(o.work);

    const fs::path cacheFile = o.work / "speech-cache.tsv";
    std::map<std::string, std::string> oldKeys;
    {
        std::istringstream in(readAll(cacheFile));
        std::string name, key;
        while (in >> name >> key)
            oldKeys[name] = key;
    }
    const std::string self = selfDigest(argv[0]);

    std::vector<std::string> keys(lines.size());
    std::vector<std::size_t> todo;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& l = lines[i];
        double stretch = l.stretch > 0 ? l.stretch : o.stretch;
        std::uint64_t h = 14695981039346656037ULL;
        for (const auto& part : {self, o.engine, o.voice, std::to_string(stretch), l.words})
            h = fnv(h, part);
        keys[i] = hex(h);
        auto it = oldKeys.find(l.name);
        if (it == oldKeys.end() || it->second != keys[i] || !fs::exists(o.out / (l.name + ".wav")))
            todo.push_back(i);
    }

    std::atomic<std::size_t> next{0};
    std::mutex errMutex;
    std::vector<std::string> errors;
    auto worker = [&]() {
        for (std::size_t k; (k = next++) < todo.size();) {
            const auto& l = lines[todo[k]];
            std::string where = o.table.string() + ":" + std::to_string(l.lineNo) + " (" + l.name + ")";
            try {
                double stretch = l.stretch > 0 ? l.stretch : o.stretch;
                fs::path raw = o.work / (l.name + ".raw.wav"), err = o.work / (l.name + ".err");
                runEngine(engineArgs(o, l, stretch, raw), err, where);
                audio::Buffer cooked = cook(audio::readWav(raw));
                audio::writeWav16(o.out / (l.name + ".wav"), cooked);
                fs::remove(raw);
                fs::remove(err);
            } catch (const std::exception& e) {
                std::lock_guard lock(errMutex);
                errors.push_back(std::string(e.what()).find(where) == 0 ? e.what() : where + ": " + e.what());
            }
        }
    };
    std::vector<std::thread> pool;
    for (int j = 0; j < std::min<int>(o.jobs, int(todo.size())); ++j)
        pool.emplace_back(worker);
    for (auto& t : pool)
        t.join();

    // Lines that left the table take their files with them.
    std::map<std::string, bool> current;
    for (const auto& l : lines)
        current[l.name] = true;
    for (const auto& [name, key] : oldKeys)
        if (!current.count(name))
            fs::remove(o.out / (name + ".wav"));

    // The cache holds only rows that cooked cleanly, so a failed row is tried again next time.
    std::ostringstream cache, manifest;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bool failed = false;
        for (const auto& e : errors)
            if (e.find("(" + lines[i].name + ")") != std::string::npos)
                failed = true;
        if (!failed)
            cache << lines[i].name << '\t' << keys[i] << '\n';
        manifest << lines[i].name << "\tspeech\t" << lines[i].words << '\n';
    }
    std::ofstream(cacheFile, std::ios::trunc) << cache.str();
    if (!errors.empty()) {
        for (const auto& e : errors)
            std::cerr << "np_speechcook: " << e << '\n';
        return 1;
    }
    std::ofstream(o.manifest, std::ios::trunc) << manifest.str();
    std::cout << "np_speechcook: " << todo.size() << " of " << lines.size() << " lines rendered with " << o.engine << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return tool::guardedMain("np_speechcook", [&] { return run(argc, argv); });
}
