/*
 * Shows one passing notice that progress is not being saved, with the reason in plain words. show
 * builds the clip, fills its texts and starts a timer whose end calls hide. The clip is held
 * weakly, since the parent owns it and may drop it first.
 */
#include "classes/SaveNotice.hpp"

#include <cerrno>
#include <cstring>

#include "runtime/Runtime.hpp"
#include "runtime/TextField.hpp"

namespace classes {

std::string SaveNotice::words(int err, bool lockedOut) {
    if (lockedOut) return "the saved progress could not be read, so it is left as it is";
    switch (err) {
    case EROFS:
    case EACCES:
    case EPERM: return "its folder may not be written to";
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case ENOTDIR:
    case ENOENT: return "its folder cannot be made";
    // With no error number kept, EIO stands in, since the system's text for 0 would not tell of a
    // failure.
    default: return std::string("the computer says: ") + std::strerror(err ? err : EIO);
    }
}

void SaveNotice::show(rt::Container& parent, const rt::LocalStore& store) {
    if (told_) return;
    // Set before the clip is made, so a library without the clip also uses up the one showing.
    told_ = true;
    auto clip = rt::Runtime::current().library().createAs<rt::MovieClip>("saveNotice");
    if (!clip) return;
    clip->name = "saveNotice_mc";
    // The child plays on beneath it.
    clip->mouseEnabled = false;
    clip->mouseChildren = false;
    if (auto t = std::dynamic_pointer_cast<rt::TextField>(clip->childByName("text_txt")))
        t->setText("Progress is not being saved: " + words(store.lastErrno(), store.lockedOut()) + ".");
    if (auto t = std::dynamic_pointer_cast<rt::TextField>(clip->childByName("where_txt")))
        t->setText("The game plays on; what is played now is lost when it closes. (" + store.file().parent_path().string() +
                   ")");
    parent.addChild(clip);
    clip_ = clip;
    timer_ = std::make_unique<rt::Timer>(SHOW_MS, 1);
    timer_->addListener(rt::ev::TIMER_COMPLETE, this, rt::HandlerKey::tag(this, "hide"), [this](rt::Event* e) { hide(e); });
    timer_->start();
}

void SaveNotice::hide(rt::Event*) {
    if (auto c = clip_.lock(); c && c->parent()) c->parent()->removeChild(c.get());
    clip_.reset();
}

SaveNotice::~SaveNotice() {
    // The timer's listener captures this, so it must not fire once the notice is gone.
    if (timer_) timer_->stop();
}

} // namespace classes
