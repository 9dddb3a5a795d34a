/*
 * Passes links to the runtime to open, building the store's review link first when asked for one.
 */
#include "classes/NavigateToUrlWeb.hpp"

#include "runtime/Runtime.hpp"

namespace classes {

void NavigateToUrlWeb::onOpenUrl(rt::Runtime& rt, const std::string& url) { rt.openLink(url); }

// Host and id go in unescaped, so both must already fit a URL.
std::string NavigateToUrlWeb::reviewLink(const std::string& host, const std::string& storeId) {
    return "itms-apps://" + host + "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=" + storeId;
}

void NavigateToUrlWeb::onEvaluateThisApp(rt::Runtime& rt, const std::string& host, const std::string& storeId) {
    onOpenUrl(rt, reviewLink(host, storeId));
}

} // namespace classes
