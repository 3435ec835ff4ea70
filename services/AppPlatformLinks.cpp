// The two link operations of AppPlatform whose addresses Helper builds. They live in the services
// library so that the bridge below never includes Helper.
#include "app/bridge/AppPlatform.h"

#include "services/Helper.h"

#include <string>

void AppPlatform::toStore(const char* packageId) {
    const std::string url = Helper::getAppStoreURLWithId(packageId);
    toWebsite(url.c_str());
}

void AppPlatform::toHomepage() {
    const std::string url = Helper::getRecommendedAppURL();
    toWebsite(url.c_str());
}
