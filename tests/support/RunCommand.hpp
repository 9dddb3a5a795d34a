#pragma once
// Runs a shell command line of a test's own making and collects what it
// printed on stdout and how it ended (-1: killed or not started).
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace support {

struct CommandRun {
    int code = -1;
    std::string out;
};

inline CommandRun runCommand(const std::string& cmd) {
    CommandRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int st = pclose(p);
    r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

} // namespace support
