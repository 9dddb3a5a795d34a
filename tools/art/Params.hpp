#pragma once
// The generator's parameters: `name value` lines, `#` comments.
#include <map>
#include <string>

namespace art {

class Params {
public:
    // Reads the file; throws std::runtime_error naming the file and line.
    static Params load(const std::string& path);

    // The number stored under name; throws naming the file when it is missing.
    double num(const std::string& name) const;

private:
    std::string path_;
    std::map<std::string, double> values_;
};

} // namespace art
