#pragma once
// The settings chosen for each build: read from deploy.json in the asset
// folder. The analytics key is never printed.
#include <string>

namespace classes {

struct DeploySettings {
    std::string analyticsKey;   // ANALYTICS_KEY: 20 capital letters and digits; empty: no analytics
    std::string moreGamesUrl = "https://www.example.com/numberpond/more-games#android"; // MORE_GAMES_URL
    std::string reviewLinkHost = "apps.example.com"; // REVIEW_LINK_HOST
    std::string shareId = "0000000000";              // SHARE_ID: decimal digits
    std::string stageScale = "stretch";              // STAGE_SCALE: stretch or fit (the window, not the game)
    bool parentalGate = false;                       // PARENTAL_GATE: the outward links open only through the gate
    bool speakOnFocus = false;                       // SPEAK_ON_FOCUS: the remote's focus speaks the numeral it lands on
    bool remoteEverywhere = false;                   // REMOTE_EVERYWHERE: every control of the game by the remote
    std::string focusMarker = "always";              // FOCUS_MARKER: always, or after-key (shown once a key moves it)
    bool kiosk = false;                              // KIOSK (or --kiosk): leaving the app and the links go through the gate

    // Reads the file into `into`; a missing file keeps what is there, a bad value is
    // reported (naming the file and setting, never a key's value) and skipped.
    // The gate fails closed: a PARENTAL_GATE value not understood, or a file
    // that is there but cannot be read as settings, turns it on.
    static bool load(const std::string& file, DeploySettings& into, std::string* error = nullptr);
    // The same for the file's text; `file` names it in messages.
    static bool loadText(const std::string& text, const std::string& file, DeploySettings& into,
                         std::string* error = nullptr);
};

} // namespace classes
