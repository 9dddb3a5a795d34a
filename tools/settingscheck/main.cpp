// np_settingscheck FILE
// Reads FILE as the game reads deploy.json; any problem goes to stderr and
// the exit code is 1. A missing file is a problem here: the build ships one.
#include <filesystem>
#include <iostream>

#include "classes/DeploySettings.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: np_settingscheck FILE\n";
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(argv[1], ec)) {
        std::cerr << argv[1] << ": the deployment settings file is missing\n";
        return 1;
    }
    std::string error;
    classes::DeploySettings settings;
    if (!classes::DeploySettings::load(argv[1], settings, &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    return 0;
}
