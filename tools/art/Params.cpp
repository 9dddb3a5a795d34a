/*
 * Reads the parameter file into a map once, refusing malformed lines, and then answers lookups by
 * name.
 */
#include "Params.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace art {

Params Params::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot open the parameter file");
    Params p;
    p.path_ = path;
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        // Cut the comment first, so a line holding nothing else counts as blank and is skipped
        // below.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string name, value, extra;
        if (!(words >> name)) continue;
        const std::string where = path + ":" + std::to_string(lineNo) + ": ";
        // Exactly two words are allowed; a third means a mistyped line.
        if (!(words >> value) || (words >> extra))
            throw std::runtime_error(where + "expected `name value`, got \"" + line + "\"");
        try {
            size_t used = 0;
            const double v = std::stod(value, &used);
            // stod stops at the first character it cannot use: "12px" gives 12 with used = 2, and
            // is refused here.
            if (used != value.size()) throw std::invalid_argument(value);
            // This runtime_error is not a logic_error, so it passes the catch below, which takes
            // stod's failures.
            if (!p.values_.emplace(name, v).second)
                throw std::runtime_error(where + "\"" + name + "\" is given twice");
        } catch (const std::logic_error&) {
            throw std::runtime_error(where + "\"" + value + "\" is not a number");
        }
    }
    return p;
}

// There is no default value: a misspelt name stops the generator.
double Params::num(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) throw std::runtime_error(path_ + ": the parameter \"" + name + "\" is missing");
    return it->second;
}

} // namespace art
