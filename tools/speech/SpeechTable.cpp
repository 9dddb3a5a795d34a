/*
 * Turns the text of a speech table into checked Line records in table order, stopping at the first
 * bad row. readTable fetches the text and hands it to parseTable, which cuts a row at its tabs,
 * trims the cells, checks the name and words and then applies the options. A row joins the result
 * after its checks have passed, so callers get the full list or an exception.
 */
#include "SpeechTable.hpp"

#include "Tool.hpp"

#include <cctype>
#include <set>
#include <sstream>
#include <stdexcept>

namespace speech {
namespace {

std::string trim(const std::string& s)
{
    // Dropping '\r' lets tables with CRLF line ends parse.
    std::size_t a = s.find_first_not_of(" \r"), b = s.find_last_not_of(" \r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The cooker builds file names from these and splits its cache on whitespace, so dots, slashes and
// spaces are refused. The bytes are read as unsigned because isalnum is undefined for negative
// values.
bool validName(const std::string& n)
{
    if (n.empty())
        return false;
    for (unsigned char c : n)
        if (!std::isalnum(c) && c != '_' && c != '-')
            return false;
    return true;
}

} // namespace

std::vector<Line> parseTable(const std::string& text, const std::string& fileName)
{
    std::vector<Line> lines;
    std::set<std::string> seen;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        auto fail = [&](const std::string& what) {
            return std::runtime_error(fileName + ":" + std::to_string(lineNo) + ": " + what);
        };
        std::string t = trim(raw);
        if (t.empty() || t[0] == '#')
            continue;
        std::vector<std::string> cols;
        std::stringstream ss(raw);
        std::string col;
        while (std::getline(ss, col, '\t'))
            cols.push_back(trim(col));
        if (cols.size() < 2)
            throw fail("expected NAME<TAB>WORDS, found no tab");
        if (cols.size() > 3)
            throw fail("too many columns (NAME<TAB>WORDS<TAB>OPTIONS at most)");
        Line l;
        l.name = cols[0];
        l.words = cols[1];
        l.lineNo = lineNo;
        if (!validName(l.name))
            throw fail("sound name '" + l.name + "' may hold only letters, digits, '_' and '-'");
        if (l.words.empty())
            throw fail("no words for '" + l.name + "'");
        // The words go to the engine as one argument; a leading dash would read as an option.
        if (l.words[0] == '-')
            throw fail("words for '" + l.name + "' must not start with '-'");
        // Read as unsigned, UTF-8 bytes from 0x80 up pass; as negative chars they would count as
        // below 0x20.
        for (unsigned char c : l.words)
            if (c < 0x20)
                throw fail("control character in the words for '" + l.name + "'");
        if (cols.size() == 3) {
            std::istringstream opts(cols[2]);
            std::string kv;
            while (opts >> kv) {
                auto eq = kv.find('=');
                std::string key = kv.substr(0, eq);
                if (eq == std::string::npos || key != "stretch")
                    throw fail("unknown option '" + kv + "' (known: stretch=F)");
                try {
                    std::size_t used = 0;
                    l.stretch = std::stod(kv.substr(eq + 1), &used);
                    // For stretch=1.5x, stod uses 3 characters but 12 - 7 - 1 = 4 follow the '=',
                    // so the value is refused through the catch below.
                    if (used != kv.size() - eq - 1)
                        throw std::invalid_argument("trailing");
                } catch (const std::exception&) {
                    throw fail("stretch needs a number, got '" + kv.substr(eq + 1) + "'");
                }
                if (l.stretch < 0.5 || l.stretch > 2.0)
                    throw fail("stretch " + kv.substr(eq + 1) + " is outside 0.5 to 2");
            }
        }
        if (!seen.insert(l.name).second)
            throw fail("sound '" + l.name + "' appears twice");
        lines.push_back(l);
    }
    // An empty list would make the cooker delete the sound of every name in its cache.
    if (lines.empty())
        throw std::runtime_error(fileName + ": the table has no lines");
    return lines;
}

std::vector<Line> readTable(const std::filesystem::path& file)
{
    return parseTable(tool::readText(file), file.string());
}

} // namespace speech
