#pragma once
// What the sound cookers share around their work: the command line, the one
// way they report a failure, and reading a text input whole.
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace tool {

using Take = std::function<void(const std::string&)>;

// Walks the command line: "--name value" goes to options[name], anything not
// starting with '-' to bare. Throws "missing value after --name" and
// "unknown option ..." (also for a bare argument when bare is empty).
void parseArgs(int argc, char** argv, const std::map<std::string, Take>& options, const Take& bare = {});

// Runs a tool's body; an escaping exception becomes "TOOL: what" on stderr
// and exit status 1.
int guardedMain(const char* tool, const std::function<int()>& body);

// The whole file; throws "FILE: cannot open".
std::string readText(const std::filesystem::path& file);

} // namespace tool
