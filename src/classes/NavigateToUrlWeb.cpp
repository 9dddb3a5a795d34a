/*
 * Builds the link to a store's review page from a host and a store id and passes it to the runtime
 * to open; other links take the same last step.
 */
#include "classes/NavigateToUrlWeb.hpp"

#include "classes/DeploySettings.hpp"
#include "runtime/Runtime.hpp"

namespace classes {

void NavigateToUrlWeb::onOpenUrl(const std::string& url) { rt::Runtime::current().openLink(url); }

std::string NavigateToUrlWeb::reviewLink(const std::string& host, const std::string& storeId) {
    return "itms-apps://" + host + "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=" + storeId;
}

void NavigateToUrlWeb::onEvaluateThisApp(const std::string& storeId) {
    onOpenUrl(reviewLink(DeploySettings::get().reviewLinkHost, storeId));
}

} // namespace classes
