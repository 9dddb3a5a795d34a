/*
 * Maps a whole file read-only into memory for the life of the object, throwing std::runtime_error
 * with the path when it cannot be opened, sized or mapped.
 */
#include "runtime/MappedFile.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace rt {

namespace {
[[noreturn]] void bad(const std::filesystem::path& file, const std::string& what) {
    throw std::runtime_error(file.string() + ": " + what);
}
} // namespace

MappedFile::MappedFile(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) bad(file, "cannot open the file");
    struct stat st {};
    // bad() throws and a constructor that throws gets no destructor call, so the descriptor is
    // closed by hand first.
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        bad(file, "read error");
    }
    size_ = size_t(st.st_size);
    // mmap refuses a length of zero, so an empty file is accepted without a mapping.
    if (size_ > 0) {
        void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (p == MAP_FAILED) {
            ::close(fd);
            bad(file, "read error (cannot map the file)");
        }
        data_ = static_cast<const uint8_t*>(p);
    }
    ::close(fd);
}

MappedFile::~MappedFile() {
    if (data_) ::munmap(const_cast<uint8_t*>(data_), size_);
}

} // namespace rt
