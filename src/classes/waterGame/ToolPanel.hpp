#pragma once
// The aquarium's tool panel: the kind tabs, the item slots and their pages,
// the shop and owned modes, the tank thumbnails, the counters and the slide.
#include <memory>
#include <string>
#include <vector>

#include "runtime/MovieClip.hpp"
#include "runtime/Owner.hpp"

namespace classes::waterGame {

class WaterGameMain;

class ToolPanel : public rt::Owner {
public:
    ToolPanel(WaterGameMain& driver, rt::MovieClip& screen);

    static constexpr int SLOTS = 6; // a page
    static const char* const kSlots[SLOTS];
    static const char* const kGrounds[4];

    void onInit();
    void listen();
    void onToolOutClickEvent(rt::Event* e = nullptr);
    void onLeftClickEvent(rt::Event* e = nullptr);
    void onRightClickEvent(rt::Event* e = nullptr);
    void onKindsClickEvent(rt::Event* e = nullptr);
    void onMinuClickEvent(rt::Event* e = nullptr);
    void onBackGroundClickEvent(rt::Event* e = nullptr);
    void onGetKindsMc();
    // The counters and the slots after the tank or the stock changed.
    void onChangeShowMassage();
    void onSetCounters();
    // The owned copies follow the record.
    void onCopyGetArr();

    // The kind tables by kind (1-4), in the item table's order: picture
    // numbers, prices, owned copies.
    const std::vector<int>& kindsArr(int k) const { return kinds_[index(k)]; }
    const std::vector<int>& sellArr(int k) const { return sells_[index(k)]; }
    const std::vector<long long>& getArr(int k) const { return gets_[index(k)]; }
    // The kind whose tab is chosen.
    int kind() const { return kindOf(getKinds.get()); }
    // Thumbnail n (1-4), or null.
    rt::MovieClip* ground(int n) const;
    rt::MovieClip* tool(const std::string& n) const;

    std::shared_ptr<rt::MovieClip> toolMc;
    std::shared_ptr<rt::MovieClip> getKinds; // the chosen tab

private:
    WaterGameMain& d_;
    std::vector<int> kinds_[4], sells_[4];
    std::vector<long long> gets_[4];
    static size_t index(int k) { return k >= 1 && k <= 3 ? size_t(k - 1) : 3; }
    int kindOf(const rt::DisplayObject* tab) const;
    bool tableValue(const std::string& mode, int k, size_t i, long long& v) const;
    void onShowSlot(rt::MovieClip& slot, int kind, size_t i);
};

} // namespace classes::waterGame
