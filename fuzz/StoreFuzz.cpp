// The store's load path: whatever the file holds is either damaged or a
// store whose every record set() accepts and that comes back unchanged from
// the text flush() writes.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "runtime/LocalStore.hpp"

using Json = nlohmann::ordered_json;

// set() is reached through a store in a folder of the run's own, never the
// user's data folder.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string dir = (std::filesystem::temp_directory_path() / "np-fuzz-store-XXXXXX").string();
    if (!::mkdtemp(dir.data())) std::abort();
    rt::LocalStore::setDataDir(dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Json slots;
    std::string why;
    if (!rt::LocalStore::parseText(text, slots, why)) {
        if (why.empty()) std::abort(); // a damaged file is always said why
        return 0;
    }
    for (auto it = slots.begin(); it != slots.end(); ++it) {
        // What loads must also save; only the store's own checks may refuse.
        try {
            rt::LocalStore::open("fuzz").set(it.key(), it.value());
        } catch (const std::invalid_argument& e) {
            std::fprintf(stderr, "a loaded record is refused by set(): %s\n", e.what());
            std::abort();
        }
    }
    Json again;
    if (!rt::LocalStore::parseText(rt::LocalStore::writeText(slots), again, why) || again != slots) {
        std::fprintf(stderr, "the written text does not load back the same: %s\n", why.c_str());
        std::abort();
    }
    return 0;
}
