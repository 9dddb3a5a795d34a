#pragma once
// A save that failed is told to the grown-up once a run, in plain words,
// across the foot of the screen (besides the line on stderr); it takes no
// taps and goes after a while, and the game plays on.
#include <memory>
#include <string>

#include "runtime/LocalStore.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/Owner.hpp"
#include "runtime/Timer.hpp"

namespace classes {

class SaveNotice : public rt::Owner {
public:
    static constexpr double SHOW_MS = 12000;

    // Why the save failed, as a grown-up reads it.
    static std::string words(int err, bool lockedOut);

    // The first call shows "saveNotice" as saveNotice_mc on top of parent;
    // later ones do nothing.
    void show(rt::Container& parent, const rt::LocalStore& store);
    bool told() const { return told_; }
    ~SaveNotice() override;

private:
    bool told_ = false;
    std::weak_ptr<rt::MovieClip> clip_;
    std::unique_ptr<rt::Timer> timer_;
    void hide(rt::Event* e = nullptr);
};

} // namespace classes
