#pragma once
// A file mapped read-only; its pages are read from disk when first touched
// and count as the process's memory only while they are in use.
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace rt {

class MappedFile {
public:
    // Throws std::runtime_error "FILE: what".
    explicit MappedFile(const std::filesystem::path& file);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    const uint8_t* data() const { return data_ ? data_ : reinterpret_cast<const uint8_t*>(""); }
    size_t size() const { return size_; }

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

} // namespace rt
