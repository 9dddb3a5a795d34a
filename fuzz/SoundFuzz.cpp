// A sound file's load and play path: whatever the file holds is refused
// with the file named, or loads as a mono or stereo sound whose stream reads
// from its start and from a frame within, never more than its length.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/SoundFile.hpp"

namespace {
std::string file;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string dir = (std::filesystem::temp_directory_path() / "np-fuzz-sound-XXXXXX").string();
    if (!::mkdtemp(dir.data())) std::abort();
    file = dir + "/in.snd";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        std::abort();
    }
    rt::SoundDataPtr s;
    try {
        s = rt::loadSound(file, "x");
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).rfind(file + ": ", 0) != 0) std::abort(); // a refusal names the file
        return 0;
    }
    if (s->channels != 1 && s->channels != 2) std::abort();
    if (s->rate <= 0) std::abort();
    if (!s->source) return 0;
    const size_t frames = s->frames(), ch = size_t(s->channels);
    for (size_t from : {size_t(0), frames / 3}) {
        auto stream = s->source->open();
        if (!stream) continue;
        if (from && !stream->seek(from)) continue;
        std::vector<float> buf(1024 * ch);
        size_t got = 0;
        for (size_t n; (n = stream->read(buf.data(), 1024)) > 0;) {
            if (n > 1024) std::abort();
            got += n;
            if (got > frames - from) std::abort(); // never past the length its pages give
        }
    }
    return 0;
}
