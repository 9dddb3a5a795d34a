/*
 * Hands arguments to callbacks from left to right and reports failures by throwing; guardedMain is
 * where they are caught, so the other two functions belong inside its body.
 */
#include "Tool.hpp"

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace tool {

void parseArgs(int argc, char** argv, const std::map<std::string, Take>& options, const Take& bare)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (auto it = options.find(a); it != options.end()) {
            if (i + 1 >= argc)
                throw std::runtime_error("missing value after " + a);
            // The value is taken as it stands, even if it starts with '-'. A repeated option calls
            // its callback again.
            it->second(argv[++i]);
        } else if (!bare || (!a.empty() && a[0] == '-')) {
            throw std::runtime_error("unknown option " + a);
        } else {
            bare(a);
        }
    }
}

int guardedMain(const char* tool, const std::function<int()>& body)
{
    try {
        return body();
    } catch (const std::exception& e) {
        std::cerr << tool << ": " << e.what() << '\n';
        return 1;
    }
}

std::string readText(const std::filesystem::path& file)
{
    // Binary mode keeps line endings as they are on disk.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error(file.string() + ": cannot open");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace tool
