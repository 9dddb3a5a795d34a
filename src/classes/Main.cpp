#include "classes/Main.hpp"

#include "classes/AddAnalyticsMain.hpp"
#include "classes/ControlOrientation.hpp"
#include "classes/LobbyMain.hpp"
#include "classes/tool/RecordField.hpp"
#include "runtime/Runtime.hpp"

namespace classes {

const std::string Main::kNone;

Main::Main(rt::Runtime& rt, std::shared_ptr<const GameRegistry> games, DeploySettings settings, LocalDate date)
    : _rt(rt), _games(std::move(games)), _settings(std::move(settings)),
      _kids([this] { return _gold.seconds(); }), _gold(*this), _focus(*this, _rt.app(), _rt.stage(), _settings),
      _layers(*this, _rt, _music.sounds(), _settings, _focus, [this] { return _gold.seconds(); },
              {[this] {
                   if (_screens.gameShown()) _screens.onBackLobby();
               },
               [this] { return !logo() && _music.on(); }}),
      _limit(_rt, [this] { return dayText(); }, [this] { _screens.onRest(); }),
      _screens(*this, *this, _music, _layers, _limit, _focus,
               {[this] { onRunStarts(); }, [this](int id) { onChildPlays(id); }, [this] { onHomeAgain(); }}) {
    if (!_games) throw std::invalid_argument("Main needs the app's game registry");
    name = "Main";
    _layers.gateLock().load();
    _gold.onSecond([this] {
        _layers.gateLock().onSecond();
        _limit.onSecond(_screens.atLimitShown());
    });
    AddAnalyticsMain::onStartAddAnalytics(_rt, _settings.analyticsKey);
    // 1. the date of this start
    dateMc = date;
    _limit.load();
    _kids.load();
    // 2. the logo
    _screens.showLogo();
    // 3. the stage fills the screen on both axes: the renderer's job on every backend
    // 4. the device stays awake
    _rt.setKeepAwake(true);
    // 5. the application's notifications and keys
    _rt.app().on(rt::ev::ACTIVATE, this, &Main::activateHandler);
    _rt.app().on(rt::ev::DEACTIVATE, this, &Main::deactivateHandler);
    _rt.app().on(rt::ev::KEY_DOWN, this, &Main::keyHandler);
    // last: the orientation lock
    _control = std::make_unique<ControlOrientation>(_rt.stage());
}

Main::~Main() = default;

std::optional<HomePicks> Main::homePicks() const {
    auto h = home();
    if (!h) return std::nullopt;
    return HomePicks{h->ballNumArr, h->ballColorArr, h->ballShapeArr};
}

void Main::onRunStarts() {
    _kids.play(_kids.family().children().front().id);
    onGoldMcEvent(0);
    onLoadMessage("test");
    if (_kids.record().startRun(dayText())) {
        onSaveMessage("test");
        onLoadMessage("test");
    }
}

void Main::onChildPlays(int id) {
    const bool first = _kids.play(id);
    _screens.showHome();
    if (first) {
        onLoadMessage("test");
        if (_kids.record().startRun(dayText())) {
            onSaveMessage("test");
            onLoadMessage("test");
        }
    }
    onGoldMcEvent(tool::RecordField::gold(record()));
}

void Main::onHomeAgain() {
    if (_kids.backToPlaying()) _screens.showHome();
    else if (_kids.family().many()) _screens.showPicker();
    else onChildPlays(_kids.family().children().front().id);
}

std::vector<ChildCard> Main::childCards() const {
    std::vector<ChildCard> v;
    for (const auto& c : _kids.family().children()) v.push_back({c.id, c.picture, c.name});
    return v;
}

void Main::onViewChild(int id) {
    _kids.view(id);
    onGoldMcEvent(tool::RecordField::gold(record()));
}

void Main::onCloseWindow() {
    _layers.leave([this] { _rt.exit(); });
}

// ---------------------------------------------------------------- record and gold

void Main::onSaveMessage(const std::string& store) {
    if (auto failed = _kids.record().save(store, _gold.seconds())) _saveNotice.show(*this, *failed);
    _limit.onSaved(_screens.gameShown());
}

void Main::onLoadMessage(const std::string& store) {
    if (auto gold = _kids.record().load(store)) onGoldMcEvent(*gold);
}

void Main::onGoldMcEvent(long long amount, bool popup, const std::string& text) {
    _gold.show(amount, popup, text);
    // No gold and no clock while the child rests or before a child is picked.
    if (_gold.clip()) _gold.clip()->visible = !resting() && !picker();
    _layers.restack(); // the layers stay over everything they cover
}

// ---------------------------------------------------------------- keys and lifecycle

void Main::keyHandler(rt::Event* e) {
    if (e->keyCode == rt::key::BACK || e->keyCode == rt::key::MENU) {
        _focus.cutWords();
        e->preventDefault(); // the app is neither closed nor sent away
        _layers.onBackKey();
        return;
    }
    // A game speaks the numbers an arrow lands on.
    _layers.onKey(e->keyCode, _settings.speakOnFocus ? driver() : nullptr);
}

void Main::deactivateHandler(rt::Event*) {
    _layers.gateLock().save();
    _limit.save();
    _focus.cutWords();
    _music.stop();
    if (Screen* s = _screens.screen()) s->onBackground();
}

void Main::activateHandler(rt::Event*) {
    if (!logo()) _music.resume();
    if (Screen* s = _screens.screen()) s->onForeground();
    // Away from a game past the limit: back, the child finds the rest.
    if (_limit.restsOnForeground(_screens.atLimitShown())) _screens.onRest();
}

} // namespace classes
