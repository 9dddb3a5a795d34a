#pragma once
// A named local store: one JSON file per store name in the data folder,
// holding named slots, each a record. Saving replaces the file atomically
// (temp file, fsync, rename, fsync of the folder), so the file on disk is
// always a whole record, the old one or the new one, never a torn mix.
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace rt {

// Renames without ever replacing an existing file; false with errno EEXIST
// when the target is taken. A saved record is never overwritten by a move.
bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
// Local time as YYYYMMDD-HHMMSS, for the names of files moved aside.
std::string timestamp();

class LocalStore {
public:
    // The steps of a save, in order; the fault hook can fail any of them.
    enum class WriteStep { Open, Write, Sync, Close, Rename, SyncDir };
    // Called before each step; a non-zero return is taken as that step's
    // errno and the step fails without running.
    using FaultHook = std::function<int(WriteStep)>;
    // What a save did to the disk, step by step, for crash-point replays:
    // the file a step touched, the rename's target, the bytes written.
    struct FileOp {
        WriteStep step;
        std::filesystem::path path, to;
        std::string data;
    };
    using TraceHook = std::function<void(const FileOp&)>;

    // Nesting deeper than this, counting the file's object of slots as the
    // first level, is refused: on load the file is damaged, on set() the
    // value is not accepted. The saved record needs a handful of levels.
    static constexpr int MAX_DEPTH = 256;
    // An object of more keys than this, far more than any build writes, is
    // refused the same way.
    static constexpr std::size_t MAX_KEYS = 10000;

    // The folder holding the store files. An empty path goes back to the
    // platform default ($XDG_DATA_HOME/numberpond, else
    // ~/.local/share/numberpond).
    static void setDataDir(std::filesystem::path dir);
    static std::filesystem::path dataDir();

    // Tests only: pass an empty hook to turn injection off.
    static void setFaultHook(FaultHook hook);
    static void setTraceHook(TraceHook hook);

    // Reads the store's file now. A missing file is an empty store. A file
    // that is not a regular file, cannot be read or is not a JSON object of
    // records (nested at most MAX_DEPTH deep, no object of more than
    // MAX_KEYS keys) is moved aside
    // (name.json.damaged-<time>), reported on stderr, and the store reads as
    // empty. A number too large for a double reads as null (reported), the
    // rest of the file as it stands. Loading takes time linear in the file. A file we may not read is left alone: reported once per run,
    // the store reads as empty and refuses to save over it. Never blocks on
    // a FIFO or a device. Throws std::invalid_argument unless the name is 1
    // to 64 of [A-Za-z0-9_-], so a name can never reach outside the folder.
    static LocalStore open(const std::string& name);
    // The same in a folder of the data folder (one level, named by the
    // same rule; empty is the data folder itself), made at the first save.
    static LocalStore open(const std::string& name, const std::string& folder);
    // True for a name open() takes, as a store's or a folder's.
    static bool validName(const std::string& name);

    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }

    // nullptr when the slot is absent. Invalidated by set() on any slot.
    const nlohmann::ordered_json* get(const std::string& slot) const;

    // Only what survives a round trip is accepted: the value must be a
    // record, with finite numbers, valid UTF-8 texts and no binary values;
    // anything else throws std::invalid_argument naming the offending place.
    // Changes memory only; flush() writes.
    void set(const std::string& slot, nlohmann::ordered_json value);

    // Writes every slot to disk. On failure returns false, reports the file
    // and the OS error on stderr and in lastError(); a step failing before
    // the rename leaves the old file byte for byte as it was. A failing
    // folder sync comes after the rename: the file then already holds the
    // new whole record, but it is not known to be on disk, so it is still a
    // failure.
    bool flush();
    const std::string& lastError() const { return error_; }
    // The system's error number of the last failed save (0: none, or the
    // file is left alone because it could not be read).
    int lastErrno() const { return errno_; }

    // The file's text and back, without the disk: what load() accepts (else
    // false with why, completing "store file F ...") and what flush() writes.
    // Notes (one a line, each completing "store file F ...") say what was
    // read as damaged in a file that loads.
    static bool parseText(const std::string& text, nlohmann::ordered_json& slots, std::string& why,
                          std::string* notes = nullptr);
    static std::string writeText(const nlohmann::ordered_json& slots);

    // True when the file is there but may not be read: nothing is saved.
    bool lockedOut() const { return lockedOut_; }

    // Moves the file aside as damaged (why completes "store file F ...")
    // and empties the store in memory, for a caller that is about to replace
    // a record it cannot use.
    void moveAside(const std::string& why);

private:
    LocalStore(std::string name, std::filesystem::path file);

    void load();
    void removeStaleTemps() const;
    bool fail(const std::string& what, int err);

    std::string name_;
    std::filesystem::path file_;
    nlohmann::ordered_json slots_ = nlohmann::ordered_json::object();
    std::string error_;
    int errno_ = 0;
    bool lockedOut_ = false;
};

} // namespace rt
