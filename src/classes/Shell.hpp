#pragma once
// What a game may ask of the shell, and all it may: the saved record with
// its save and load, the fish's hunger, the gold counter, the play clock,
// the sound switch, the remote's focus, and the runtime the shell runs on.
// The games compile against this header, never against the shell's class.
#include <optional>
#include <string>
#include <vector>

#include "runtime/DisplayObject.hpp"

namespace rt {
class Runtime;
}

namespace classes {

class GameRegistry;
struct DeploySettings;

// A child who plays on this device: their number, their animal (1 to 8)
// and the name a grown-up gave them (may be empty).
struct ChildCard {
    int id = 1;
    int picture = 1;
    std::string name;
};

// The child's picks on the home menu: the ball game's range, colours and shapes.
struct HomePicks {
    std::vector<int> numbers, colours, shapes;
};

class Shell {
public:
    // The runtime this shell runs on; everything a game makes uses it.
    virtual rt::Runtime& runtime() const = 0;
    // The app's registry: the games and what each keeps there.
    virtual const GameRegistry& games() const = 0;
    // The deployment's settings this run was started with.
    virtual const DeploySettings& settings() const = 0;

    // The saved record as it is now; a load replaces it, so hold no
    // reference across a save.
    virtual rt::Json& record() = 0;
    virtual const rt::Json& record() const = 0;
    // Writes the record to a store; the load right after puts the stored
    // gold on the counter (a game saves, then loads at once).
    virtual void onSaveMessage(const std::string& store) = 0;
    virtual void onLoadMessage(const std::string& store) = 0;
    // Marks every fish of a tank's list hungry (true) or fed.
    virtual void onGetAllFishHungry(rt::Json& fishList, bool value = false) = 0;
    // Today as the record writes days ("2026-3-7").
    virtual std::string dayText() const = 0;

    // The gold counter shows amount (capped at 9999); popup adds the
    // rising text beside it.
    virtual void onGoldMcEvent(long long amount, bool popup = false, const std::string& text = "") = 0;
    // Whole seconds the play clock has counted in this run, and those no
    // save has folded into the record yet.
    virtual long long playSeconds() const = 0;
    virtual long long unsavedSeconds() const = 0;

    // The music is wanted (the sound switch is on).
    virtual bool soundBool() const = 0;
    // Stops the background music (its place is kept).
    virtual void onStopMusic() = 0;

    // The control carrying the focus marker, or none.
    virtual rt::DisplayObject* focus() const = 0;
    // Moves the marker there; clearOld takes it off the old focus first.
    virtual void setFocus(rt::DisplayObject* control, bool clearOld = true) = 0;

    // The home menu's picks while the home menu is shown, else none.
    virtual std::optional<HomePicks> homePicks() const = 0;

    // The daily play limit in minutes (0: off), as a grown-up set it; a
    // new choice is kept at once (one of 0, 15, 30, 45, 60; others refused).
    virtual int playLimit() const = 0;
    virtual void setPlayLimit(int minutes) = 0;

    // The children, in the order they were added, and the one whose record
    // record() is. onViewChild shows another child's record for the parents'
    // view; the child playing plays on with their own once the view is left.
    virtual std::vector<ChildCard> childCards() const = 0;
    virtual int currentChild() const = 0;
    virtual void onViewChild(int id) = 0;
    // Kept at once. onAddChild gives the new child's number, 0 when it could
    // not be kept; a removed child's record is moved aside, never deleted,
    // and the last child stays. The reason of a refusal is on stderr.
    virtual int onAddChild(int picture, const std::string& name) = 0;
    virtual bool onRenameChild(int id, const std::string& name) = 0;
    virtual bool onSetChildPicture(int id, int picture) = 0;
    virtual bool onRemoveChild(int id) = 0;

protected:
    ~Shell() = default;
};

} // namespace classes
