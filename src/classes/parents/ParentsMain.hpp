#pragma once
// The parents' view (the "parentsView" screen), reached through the
// grown-ups' gate: each number 1 to 20 coloured by how often it was
// answered right, the pairs most often mixed up, the quiz gold over the
// days and the time played, all read from the saved record when it opens.
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "assets/Contract.hpp"
#include "classes/Screen.hpp"
#include "classes/Shell.hpp"
#include "classes/tool/Practice.hpp"
#include "classes/tool/ProgressLog.hpp"
#include "classes/tool/SoundsHandler.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/TextField.hpp"

namespace classes::parents {

class ParentsMain : public Screen {
public:
    static constexpr size_t PAIRS = 5;    // pairs listed
    static constexpr size_t PLOT_DAYS = 10; // the last days with a quiz result
    static constexpr double MOSTLY_RIGHT = 0.8, GETTING_THERE = 0.5;
    // The plot's box on the stage.
    static constexpr double PLOT_LEFT = 130, PLOT_RIGHT = 950, PLOT_TOP = 560, PLOT_BOTTOM = 700;

    ParentsMain(Shell& shell, std::shared_ptr<rt::MovieClip> screen);
    ~ParentsMain() override;

    // The tile's frame: 1 not asked yet, 2 often wrong, 3 getting there, 4 mostly right.
    static int tileFrame(const tool::NumberTally& t);
    static std::string timeText(long long seconds);

    // The quiz results of the record, by day: the best gold of each range
    // (1-5, 6-10, 11-15, 16-20) on each of the last days that have one.
    struct QuizPlot {
        std::vector<std::string> days; // oldest first, as "7 Mar"
        std::array<std::vector<std::pair<size_t, double>>, 4> series; // (day, gold)
        double top = 0; // the scale's top: a round number at or above the best gold
    };
    static QuizPlot quizPlot(const rt::Json& record, size_t days = PLOT_DAYS);

    void onBackClickEvent(rt::Event* e = nullptr);
    // The practice switch: flips it in the record and saves at once.
    void onPracticeClickEvent(rt::Event* e = nullptr);
    // The daily play limit: each tap the next of off, 15, 30, 45 and 60
    // minutes, round to off, kept at once.
    void onLimitClickEvent(rt::Event* e = nullptr);
    static std::string limitText(int minutes);
    static constexpr size_t PRACTISED = 5; // rows of numbers being practised
    static constexpr size_t PRACTICE_DAYS = 4; // days shown on a row, the newest last
    static constexpr double TREND = 0.15; // a change of share that counts as moving
    // "5 Mar: 1 of 3  ·  7 Mar: 3 of 3  —  more right": a number's right
    // answers day by day, and how the newest day compares with the oldest.
    static std::string daysText(const std::vector<tool::Practice::DayTally>& days, size_t most = PRACTICE_DAYS);
    FocusMap keyRows() override;
    rt::DisplayObject* firstControl() override;
    void onLeave() override;
    static std::vector<assets::Need> assetNeeds();

    // The children's panel (family_mc), opened from the child shown (child_btn).
    static constexpr int KIDS = 8, ANIMALS = 8;
    static constexpr const char* ANIMAL_NAMES[ANIMALS] = {"Cat", "Dog", "Rabbit", "Frog", "Owl", "Lion", "Pig", "Mouse"};
    // What the view calls a child: their name, else their animal.
    static std::string childTitle(const ChildCard& c);
    void onChildClickEvent(rt::Event* e = nullptr);
    void onKidClickEvent(rt::Event* e = nullptr);
    void onAddClickEvent(rt::Event* e = nullptr);
    void onNameClickEvent(rt::Event* e = nullptr);
    void onAnimalClickEvent(rt::Event* e = nullptr);
    void onRemoveClickEvent(rt::Event* e = nullptr);
    void onSureYesClickEvent(rt::Event* e = nullptr);
    void onSureNoClickEvent(rt::Event* e = nullptr);
    void onDoneClickEvent(rt::Event* e = nullptr);
    // A key typed into the name of the child shown: a letter, a space or
    // Backspace; the name is kept at each key.
    void onTypeKey(int code);
    bool panelOpen() const;
    bool sureOpen() const;
    std::shared_ptr<rt::DisplayObject> _keyClickMc;

    Shell& mainMc;
    std::shared_ptr<rt::MovieClip> gameMc;

private:
    void onShowNumbers(const tool::ProgressLog& log);
    void onShowPairs(const tool::ProgressLog& log);
    void onShowPlot(const QuizPlot& plot);
    void onShowPractice();
    void onShowLimit();
    // Everything read from the record shown, again (another child shown).
    void onShowRecord();
    void onShowChild();
    void onShowPanel();
    void listenPanel();
    void panelRows(FocusMap& out);
    bool _spaceTyped = false; // a space typed into the name, kept once a letter follows
    std::vector<std::shared_ptr<rt::DisplayObject>> _plotDrawn; // what onShowPlot added
    std::optional<std::pair<rt::TextDef, double>> _firstDay;
    tool::SoundsHandler toSound;
    void text(const std::string& path, const std::string& t);
};

} // namespace classes::parents
