#pragma once
// The aquarium's pop-up window: one labelled frame per kind of window
// ("sell", "needBuy", "fishMas", "goodsMas", "noFood", "deleBuyMc"). Its
// backdrop covers the whole stage; it closes itself when answered.
#include <memory>
#include <string>

#include "classes/tool/SoundsHandler.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/TextField.hpp"
#include "runtime/Timer.hpp"

namespace classes::waterGame {

class WaterGameWindowMain : public rt::MovieClip {
public:
    explicit WaterGameWindowMain(rt::ClipDefPtr def);
    ~WaterGameWindowMain() override;

    // Keeps the screen and the window and listens to the controls of the
    // label on show.
    void onAddMessage(std::shared_ptr<rt::MovieClip> gameMc, std::shared_ptr<rt::MovieClip> window);

    void onChangeNumEvent(rt::Event* e = nullptr);
    void onStartChange(rt::Event* e = nullptr);
    void onChangingNum(rt::Event* e = nullptr);
    void onNoChangeNumEvent(rt::Event* e = nullptr);
    void onBuyClickEvent(rt::Event* e = nullptr);
    void onLissGoldBackEvent(rt::Event* e = nullptr);
    void onYesClickEvent(rt::Event* e = nullptr);
    void onNoClickEvent(rt::Event* e = nullptr);
    void onWindowBackClickEvent(rt::Event* e = nullptr);
    // Closes without a sound or an answer (the aquarium is being left).
    void onCloseQuiet();
    bool isOpen() const { return parent() != nullptr; }

    std::shared_ptr<rt::MovieClip> _gameMc;
    std::weak_ptr<rt::MovieClip> _window; // itself: weak, so the window can go
    unsigned openNum = 0;
    unsigned buyMaxNum = 0;
    long long goldMaxNum = 0;
    int changeNum = 1;
    std::unique_ptr<rt::Timer> timer;
    tool::SoundsHandler toSound;
    // Says what the window says, for a child who cannot read it yet.
    tool::SoundsHandler toVoice;
    // The spoken line of a window's label ("" for one with nothing to say).
    static std::string voiceOf(const std::string& label);

private:
    std::string _label; // the label whose listeners are attached
    void onAddEvent(bool attach);
    void onListenLissGold(bool attach);
    void onStopTimer();
    void onShowNum();
    void onClose(bool withSound);
    rt::MovieClip* clip(const char* n) const;
    rt::TextField* text(const char* n) const;
};

} // namespace classes::waterGame
