#pragma once
// The children who play on this device, each with a picture, a name a
// grown-up may type, and a saved record of their own. One child is the game
// as it always was: the record in the data folder. From the second child on
// each record lives in a folder of its own ("child" and the child's number,
// never the name); the first child's record gets there by one rename.
//
// The list (store "children") is written after the files it describes, so a
// stop at any moment leaves every record readable, and the next start puts
// right what a change left half done: a record moved without the list says
// so goes back, a record on disk the list lacks is listed again.
#include <functional>
#include <string>
#include <vector>

#include "runtime/DisplayObject.hpp"

namespace classes {

struct Child {
    int id = 1;
    int picture = 1; // one of the animals, 1 to Family::PICTURES
    std::string name;
    bool top = true; // the record is in the data folder itself
    // The record's folder under the data folder; empty for the top.
    std::string folder() const { return top ? std::string() : "child" + std::to_string(id); }
};

class Family {
public:
    static constexpr const char* STORE = "children";
    static constexpr const char* RECORD = "test"; // the games' record store
    static constexpr int PICTURES = 8;
    static constexpr size_t MOST = PICTURES;
    static constexpr size_t NAME_MOST = 14; // letters and spaces

    // The disk changes of an add or a removal, in order, for crash tests.
    enum class Step { MadeFolder, MovedRecord, SyncedFolders, WroteRecord, WroteList, MovedAside };
    static void setStepHook(std::function<void(Step)> hook);

    // Reads the list and puts right what a stopped change left half done.
    void load();
    const std::vector<Child>& children() const { return _children; }
    const Child* child(int id) const;
    bool many() const { return _children.size() > 1; }
    // The first picture no child has (1 when all are taken).
    int freePicture() const;

    // A new child with that picture and name and the record given; the
    // new number, or 0 when it could not be kept (error() says why, and
    // nothing on disk has changed).
    int add(int picture, const std::string& name, const rt::Json& firstRecord);
    bool rename(int id, const std::string& name);
    bool setPicture(int id, int picture);
    // Takes a child off the list and moves their folder aside
    // (child3.removed-<time>), never deleting it; the last child stays.
    bool remove(int id);
    const std::string& error() const { return _error; }

    // What of a typed or stored name is kept: letters, spaces, hyphens and
    // apostrophes, single-spaced, at most NAME_MOST of them.
    static std::string cleanName(const std::string& name);

private:
    std::vector<Child> _children;
    int _nextId = 2;
    std::string _error;

    bool writeList();
    bool moveTopIntoFolder();
    void fail(const std::string& why);
};

} // namespace classes
