#include "classes/DeploySettings.hpp"

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <regex>

#include "classes/StaticMassageMain.hpp"

namespace classes {

DeploySettings& DeploySettings::get() {
    static DeploySettings s;
    return s;
}

bool DeploySettings::load(const std::string& file, std::string* error) {
    auto& s = get();
    std::ifstream in(file);
    if (!in) return true; // the defaults stand
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        if (error) *error = file + ": not JSON (" + e.what() + ")";
        return false;
    }
    bool ok = true;
    auto take = [&](const char* key, const std::regex& form, std::string& into, bool secret) {
        if (!j.contains(key)) return;
        if (!j[key].is_string() || !std::regex_match(j[key].get<std::string>(), form)) {
            std::string msg = file + ": " + key + " is not of the expected form" + (secret ? "" : ": " + j[key].dump());
            if (error) *error += (error->empty() ? "" : "\n") + msg;
            ok = false;
            return;
        }
        into = j[key].get<std::string>();
    };
    take("ANALYTICS_KEY", std::regex("([A-Z0-9]{20})?"), s.analyticsKey, true);
    take("MORE_GAMES_URL", std::regex(R"(https?://[A-Za-z0-9.-]+(:[0-9]+)?(/[A-Za-z0-9._~%/+-]*)?(\?[A-Za-z0-9._~%&=+-]*)?#android)"),
         s.moreGamesUrl, false);
    take("REVIEW_LINK_HOST", std::regex(R"([A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*)"),
         s.reviewLinkHost, false);
    take("SHARE_ID", std::regex("[0-9]{1,20}"), s.shareId, false);
    take("STAGE_SCALE", std::regex("stretch|fit"), s.stageScale, false);
    StaticMassageMain::SHARE_ID = s.shareId;
    return ok;
}

} // namespace classes
