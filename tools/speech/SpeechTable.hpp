#pragma once
// The speech text table: one spoken line per row,
//   NAME <TAB> WORDS [<TAB> OPTIONS]
// '#' starts a comment line; blank lines are skipped. OPTIONS are
// space-separated key=value pairs: stretch=F slows (F > 1) or speeds the line.
#include <filesystem>
#include <string>
#include <vector>

namespace speech {

struct Line {
    std::string name;
    std::string words;
    double stretch = 0; // 0: the cooker's default
    int lineNo = 0;
};

// Throws std::runtime_error "FILE:LINE: what is wrong" on a bad row.
std::vector<Line> readTable(const std::filesystem::path& file);
std::vector<Line> parseTable(const std::string& text, const std::string& fileName);

} // namespace speech
