// The parents' view's children: the child shown (child_btn) and the panel
// (family_mc) that switches between them, adds one, names one, gives one
// another picture and removes one after a second question.
#include "classes/parents/ParentsMain.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "classes/KeyRows.hpp"
#include "runtime/TextField.hpp"

namespace classes::parents {

namespace {

std::string kid(int i) { return "family_mc/kid_btn" + std::to_string(i); }
std::string animal(int i) { return "family_mc/animal_btn" + std::to_string(i); }

// The number at the end of a control's name ("kid_btn3" is 3), 0 for none.
int numberOf(const rt::DisplayObject* o) {
    // Walks back over the trailing digits, so kid_btn12 gives 12 and not 2. Callers treat 0 as no
    // valid choice, which also covers a null control.
    if (!o) return 0;
    size_t i = o->name.size();
    while (i > 0 && std::isdigit((unsigned char)o->name[i - 1])) --i;
    return i < o->name.size() ? std::atoi(o->name.c_str() + i) : 0;
}

} // namespace

// A typed name wins. Otherwise the picture, counted from 1, names the child through ANIMAL_NAMES,
// so picture 1 reads entry 0; a picture out of range gets the neutral title.
std::string ParentsMain::childTitle(const ChildCard& c) {
    if (!c.name.empty()) return c.name;
    return c.picture >= 1 && c.picture <= ANIMALS ? ANIMAL_NAMES[c.picture - 1] : "A child";
}

// The clip's visibility is the only record of the panel being open; there is no separate flag to
// keep in step.
bool ParentsMain::panelOpen() const {
    auto p = gameMc->childByName("family_mc");
    return p && p->visible;
}

// The question counts as open only inside an open panel. The panel's own handlers return while
// this is true, so nothing behind the question can be changed.
bool ParentsMain::sureOpen() const {
    auto s = childPath(gameMc.get(), "family_mc/sure_mc");
    return panelOpen() && s && s->visible;
}

// Attaches the pointer's clicks; the keys reach the same handlers through panelRows. A control not
// found on the screen is skipped. A new button needs an entry both here and there.
void ParentsMain::listenPanel() {
    struct Row {
        std::string path;
        void (ParentsMain::*fn)(rt::Event*);
    };
    std::vector<Row> rows = {{"child_btn", &ParentsMain::onChildClickEvent},
                             {"family_mc/add_btn", &ParentsMain::onAddClickEvent},
                             {"family_mc/name_btn", &ParentsMain::onNameClickEvent},
                             {"family_mc/remove_btn", &ParentsMain::onRemoveClickEvent},
                             {"family_mc/sure_mc/yes_btn", &ParentsMain::onSureYesClickEvent},
                             {"family_mc/sure_mc/no_btn", &ParentsMain::onSureNoClickEvent},
                             {"family_mc/done_btn", &ParentsMain::onDoneClickEvent}};
    for (int i = 1; i <= KIDS; ++i) rows.push_back({kid(i), &ParentsMain::onKidClickEvent});
    for (int i = 1; i <= ANIMALS; ++i) rows.push_back({animal(i), &ParentsMain::onAnimalClickEvent});
    for (const auto& r : rows) {
        rt::DisplayObject* c = childPath(gameMc.get(), r.path);
        if (!c) continue;
        c->buttonMode = true;
        c->on(rt::ev::CLICK, this, r.fn);
    }
}

// Refreshes the button for the child shown and, if the panel is open, the panel as well. When the
// current id matches no card, everything is left as it was.
void ParentsMain::onShowChild() {
    const auto kids = mainMc.childCards();
    auto shown = std::find_if(kids.begin(), kids.end(), [&](const ChildCard& c) { return c.id == mainMc.currentChild(); });
    if (shown == kids.end()) return;
    if (auto face = childPath(gameMc.get(), "child_btn/face_mc"))
        if (auto* f = dynamic_cast<rt::MovieClip*>(face)) f->gotoAndStop(shown->picture);
    text("child_btn/childName_txt", childTitle(*shown));
    text("child_btn/childHint_txt", kids.size() > 1 ? "Children: " + std::to_string(kids.size()) : "Children");
    if (panelOpen()) onShowPanel();
}

void ParentsMain::onShowPanel() {
    const auto kids = mainMc.childCards();
    const int shownId = mainMc.currentChild();
    // Points into the local kids list, so it is valid only until this method returns and must not
    // be stored.
    const ChildCard* shown = nullptr;
    for (int i = 1; i <= KIDS; ++i) {
        auto* b = dynamic_cast<rt::MovieClip*>(childPath(gameMc.get(), kid(i)));
        if (!b) continue;
        // Button i stands for card i - 1, the same mapping onKidClickEvent uses. With 2 children,
        // buttons 1 and 2 show and the others are hidden.
        b->visible = size_t(i) <= kids.size();
        if (!b->visible) continue;
        const ChildCard& c = kids[size_t(i) - 1];
        if (c.id == shownId) shown = &c;
        b->gotoAndStop(c.id == shownId ? 2 : 1);
        if (auto* f = dynamic_cast<rt::MovieClip*>(b->childByName("face_mc").get())) f->gotoAndStop(c.picture);
        if (auto* t = dynamic_cast<rt::TextField*>(b->childByName("name_txt").get())) t->setText(childTitle(c));
    }
    // The add button takes the next place in the row, while there is one.
    auto add = childPath(gameMc.get(), "family_mc/add_btn"), hint = childPath(gameMc.get(), "family_mc/addHint_txt");
    auto first = childPath(gameMc.get(), kid(1));
    const bool room = kids.size() < size_t(KIDS);
    if (add && first) {
        add->visible = room;
        // Places are 100 apart: with 2 children the button sits 200 to the right of the first
        // child, in the third place.
        add->x = first->x + double(kids.size()) * 100;
        if (hint) {
            hint->visible = room;
            hint->x = add->x - 50;
        }
    }
    // The rest of the panel describes one child, so it is left alone when the current one is not
    // among the buttons.
    if (!shown) return;
    if (auto* f = dynamic_cast<rt::MovieClip*>(childPath(gameMc.get(), "family_mc/face_mc"))) f->gotoAndStop(shown->picture);
    // The raw name is shown here, not childTitle, so an unnamed child has an empty field to type
    // into instead of the animal's name.
    text("family_mc/name_txt", shown->name);
    for (int i = 1; i <= ANIMALS; ++i)
        if (auto* b = dynamic_cast<rt::MovieClip*>(childPath(gameMc.get(), animal(i)))) {
            b->gotoAndStop(i == shown->picture ? 2 : 1);
            if (auto* f = dynamic_cast<rt::MovieClip*>(b->childByName("face_mc").get())) f->gotoAndStop(i);
        }
    if (auto r = childPath(gameMc.get(), "family_mc/remove_btn")) r->visible = kids.size() > 1; // the last child stays
    text("family_mc/sure_mc/sure_txt", "Remove " + childTitle(*shown) +
                                           " from this device?\nTheir games are kept in a folder aside, not deleted,\n"
                                           "but they no longer show here.");
}

void ParentsMain::onChildClickEvent(rt::Event*) {
    if (panelOpen()) return;
    toSound.onMakeTipsSound("clickSound");
    if (auto p = gameMc->childByName("family_mc")) p->visible = true;
    // The question must be hidden before the panel is used; if it were left visible, sureOpen
    // would be true and the panel's handlers would refuse every click.
    if (auto s = childPath(gameMc.get(), "family_mc/sure_mc")) s->visible = false;
    onShowPanel();
    mainMc.setFocus(childPath(gameMc.get(), "family_mc/name_btn"));
}

void ParentsMain::onKidClickEvent(rt::Event* e) {
    if (!panelOpen() || sureOpen()) return;
    // A key press brings no event, so the control is then taken from _keyClickMc.
    const int i = numberOf(e ? e->currentTarget : _keyClickMc.get());
    const auto kids = mainMc.childCards();
    if (i < 1 || size_t(i) > kids.size()) return;
    toSound.onMakeTipsSound("clickSound");
    mainMc.onViewChild(kids[size_t(i) - 1].id);
    onShowRecord();
}

void ParentsMain::onAddClickEvent(rt::Event*) {
    if (!panelOpen() || sureOpen()) return;
    toSound.onMakeTipsSound("clickSound");
    // The first animal no child has yet; the grown-up may choose another.
    auto kids = mainMc.childCards();
    // Finds the lowest picture not in use: with 1, 2 and 4 taken it stops at 3. The search ends at
    // ANIMALS at the latest, so when all are taken the last one is shared.
    int free = 1;
    while (free < ANIMALS && std::any_of(kids.begin(), kids.end(), [&](const ChildCard& c) { return c.picture == free; })) ++free;
    // An id of 0 means no child was added, and the current child stays selected.
    if (const int id = mainMc.onAddChild(free, "")) mainMc.onViewChild(id);
    onShowRecord();
    mainMc.setFocus(childPath(gameMc.get(), "family_mc/name_btn"));
}

void ParentsMain::onNameClickEvent(rt::Event*) {
    if (!panelOpen() || sureOpen()) return;
    // Typing needs no mode of its own: the letter keys are bound to name_btn, so giving it the
    // focus is enough.
    mainMc.setFocus(childPath(gameMc.get(), "family_mc/name_btn"));
}

// A space is held in _spaceTyped instead of being saved at once. After "Ann", Space changes only
// the display, and B then saves "Ann B"; Backspace in place of B just drops the waiting space.
// Keys other than letters, Space and Backspace change nothing.
void ParentsMain::onTypeKey(int code) {
    const auto kids = mainMc.childCards();
    auto shown = std::find_if(kids.begin(), kids.end(), [&](const ChildCard& c) { return c.id == mainMc.currentChild(); });
    if (shown == kids.end()) return;
    std::string name = shown->name;
    if (code == rt::key::BACKSPACE) {
        if (_spaceTyped) {
            _spaceTyped = false;
        } else if (!name.empty()) {
            // One letter back, however many bytes it takes.
            size_t end = name.size() - 1;
            while (end > 0 && ((unsigned char)name[end] & 0xC0) == 0x80) --end;
            name.erase(end);
            mainMc.onRenameChild(shown->id, name);
        }
    } else if (code == rt::key::SPACE) {
        // Kept once a letter follows: a name never ends in a space.
        _spaceTyped = !name.empty();
    } else if (code >= rt::key::A && code <= rt::key::Z) {
        if (_spaceTyped) name += ' ';
        _spaceTyped = false;
        // A capital to start each word, small letters after.
        const bool starts = name.empty() || name.back() == ' ' || name.back() == '-';
        // Relies on the key codes from A to Z being consecutive: B is 1 past A, giving 'B' at the
        // start of a word and 'b' inside one.
        name += char((starts ? 'A' : 'a') + (code - rt::key::A));
        mainMc.onRenameChild(shown->id, name);
    } else {
        return;
    }
    onShowChild();
    // The saved name lacks the waiting space, so it is added to the display here. This has to
    // follow onShowChild, which rewrites the field from the saved name when the panel is open.
    if (_spaceTyped) {
        for (const auto& c : mainMc.childCards())
            if (c.id == shown->id) text("family_mc/name_txt", c.name + " ");
    }
}

void ParentsMain::onAnimalClickEvent(rt::Event* e) {
    if (!panelOpen() || sureOpen()) return;
    // The one number serves as button index, picture and frame, and it is checked against ANIMALS
    // before it is stored.
    const int picture = numberOf(e ? e->currentTarget : _keyClickMc.get());
    if (picture < 1 || picture > ANIMALS) return;
    toSound.onMakeTipsSound("clickSound");
    mainMc.onSetChildPicture(mainMc.currentChild(), picture);
    onShowChild();
}

void ParentsMain::onRemoveClickEvent(rt::Event*) {
    // The count is checked here as well as in onShowPanel, which only hides the button, so the
    // last child cannot be removed by this route.
    if (!panelOpen() || sureOpen() || mainMc.childCards().size() < 2) return;
    toSound.onMakeTipsSound("clickSound");
    if (auto s = childPath(gameMc.get(), "family_mc/sure_mc")) s->visible = true;
    // The focus starts on the answer that keeps the child, so a second press of Enter removes
    // nothing.
    mainMc.setFocus(childPath(gameMc.get(), "family_mc/sure_mc/no_btn"));
}

void ParentsMain::onSureYesClickEvent(rt::Event*) {
    if (!sureOpen()) return;
    toSound.onMakeTipsSound("clickSound");
    mainMc.onRemoveChild(mainMc.currentChild());
    if (auto s = childPath(gameMc.get(), "family_mc/sure_mc")) s->visible = false;
    // A space waiting for the removed child's name must not end up in the name of the child shown
    // next.
    _spaceTyped = false;
    onShowRecord(); // the shell shows the child who plays, or the first
    mainMc.setFocus(childPath(gameMc.get(), kid(1)));
}

void ParentsMain::onSureNoClickEvent(rt::Event*) {
    if (!sureOpen()) return;
    toSound.onMakeTipsSound("clickSound");
    if (auto s = childPath(gameMc.get(), "family_mc/sure_mc")) s->visible = false;
    mainMc.setFocus(childPath(gameMc.get(), "family_mc/remove_btn"));
}

void ParentsMain::onDoneClickEvent(rt::Event*) {
    if (!panelOpen() || sureOpen()) return;
    toSound.onMakeTipsSound("clickSound");
    _spaceTyped = false;
    // The panel is hidden first, so that onShowChild updates only the button outside and does not
    // redraw the panel.
    if (auto p = gameMc->childByName("family_mc")) p->visible = false;
    onShowChild();
    mainMc.setFocus(gameMc->childByName("child_btn").get());
}

// The panel's rows: the children's row with the add button, the name, the
// remove button, the pictures' row, done; letters type the name.
void ParentsMain::panelRows(FocusMap& out) {
    using namespace rt::key;
    // These rows require the question to be closed and the second set requires it open, so the two
    // never apply together.
    KeyRows<ParentsMain> r{[this]() -> rt::DisplayObject* { return gameMc.get(); }, [this] { return this; },
                           [](ParentsMain& p) { return p.panelOpen() && !p.sureOpen(); }, "while the children's panel is open", {}};
    // The row's places: a child's each, then the add button; those hidden
    // now (no such child, no room to add) are passed over when the key comes.
    std::vector<std::string> top;
    for (int i = 1; i <= KIDS; ++i) top.push_back(kid(i));
    top.push_back("family_mc/add_btn");
    // Returns a lookup that runs when called, not while the rows are built, so it follows the
    // buttons' current visibility. With 2 children, Right from kid_btn2 passes the hidden places
    // and reaches the add button if that shows. The index is signed so that Left from place 0
    // gives -1 and ends the loop; null then means there is nowhere to go.
    auto along = [this, top](size_t from, int step) -> FocusRow::Control {
        return [this, top, from, step]() -> rt::DisplayObject* {
            for (long i = long(from) + step; i >= 0 && i < long(top.size()); i += step)
                if (rt::DisplayObject* c = childPath(gameMc.get(), top[size_t(i)]); c && c->visible) return c;
            return nullptr;
        };
    };
    for (size_t i = 0; i < top.size(); ++i) {
        r.moveTo(top[i], RIGHT, along(i, 1), "the next place along");
        r.moveTo(top[i], LEFT, along(i, -1), "the place before");
        r.move(top[i], DOWN, "family_mc/name_btn");
        r.move(top[i], UP, "family_mc/done_btn");
        // The last entry is the add button, which has its own handler below and must not be
        // treated as a child.
        if (i + 1 < top.size()) r.tap(top[i], &ParentsMain::onKidClickEvent, "onKidClickEvent");
    }
    r.call("family_mc/add_btn", ENTER, &ParentsMain::onAddClickEvent, "onAddClickEvent", nullptr, "", true);
    r.move("family_mc/done_btn", DOWN, top.front());
    r.call("family_mc/done_btn", ENTER, &ParentsMain::onDoneClickEvent, "onDoneClickEvent", nullptr, "", true);
    r.move("family_mc/name_btn", UP, top.front());
    r.move("family_mc/name_btn", DOWN, animal(1));
    // The same condition shows the remove button in onShowPanel, so the focus does not move to a
    // hidden control.
    r.move("family_mc/name_btn", RIGHT, "family_mc/remove_btn", [](ParentsMain& p) { return p.mainMc.childCards().size() > 1; },
           "with more than one child");
    r.move("family_mc/remove_btn", LEFT, "family_mc/name_btn");
    r.move("family_mc/remove_btn", DOWN, animal(ANIMALS));
    r.move("family_mc/remove_btn", UP, "family_mc/done_btn");
    r.call("family_mc/remove_btn", ENTER, &ParentsMain::onRemoveClickEvent, "onRemoveClickEvent", nullptr, "", true);
    for (int i = 1; i <= ANIMALS; ++i) {
        if (i < ANIMALS) r.move(animal(i), RIGHT, animal(i + 1));
        if (i > 1) r.move(animal(i), LEFT, animal(i - 1));
        r.move(animal(i), UP, "family_mc/name_btn");
        r.tap(animal(i), &ParentsMain::onAnimalClickEvent, "onAnimalClickEvent");
    }
    // One row per letter, each with its own copy of code, since the loop variable is gone by the
    // time a key arrives.
    for (int code = A; code <= Z; ++code)
        r.act("family_mc/name_btn", code, "type a letter", [code](ParentsMain& p, rt::DisplayObject&) { p.onTypeKey(code); });
    for (int code : {SPACE, BACKSPACE})
        r.act("family_mc/name_btn", code, code == SPACE ? "type a space" : "take a letter back",
              [code](ParentsMain& p, rt::DisplayObject&) { p.onTypeKey(code); });
    // The second question: Remove or Keep.
    KeyRows<ParentsMain> q{[this]() -> rt::DisplayObject* { return gameMc.get(); }, [this] { return this; },
                           [](ParentsMain& p) { return p.sureOpen(); }, "while asked to remove a child", {}};
    // The arrows here lead only from one answer to the other, so these rows keep the focus on the
    // question until it is answered.
    q.move("family_mc/sure_mc/no_btn", LEFT, "family_mc/sure_mc/yes_btn");
    q.move("family_mc/sure_mc/yes_btn", RIGHT, "family_mc/sure_mc/no_btn");
    q.call("family_mc/sure_mc/yes_btn", ENTER, &ParentsMain::onSureYesClickEvent, "onSureYesClickEvent", nullptr, "", true);
    q.call("family_mc/sure_mc/no_btn", ENTER, &ParentsMain::onSureNoClickEvent, "onSureNoClickEvent", nullptr, "", true);
    // The rows are appended, so whatever the caller already put into out is kept and comes first.
    out.insert(out.end(), r.rows.begin(), r.rows.end());
    out.insert(out.end(), q.rows.begin(), q.rows.end());
}

} // namespace classes::parents
