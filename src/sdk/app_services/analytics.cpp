/*
 * Keeps one process-wide analytics object in a function-local static; it is built on the first
 * Analytics call that finds the slot empty.
 */
#include "sdk/app_services/analytics.h"

#include "sdk/app_services/desktop_analytics.h"

namespace sdk {

namespace {
std::unique_ptr<IAnalytics>& Slot() {
    static std::unique_ptr<IAnalytics> analytics;
    return analytics;
}
}  // namespace

IAnalytics& Analytics() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<DesktopAnalytics>();
    return *slot;
}

// The previous object is destroyed here, so references obtained earlier from Analytics must not be
// used afterwards.
void SetAnalytics(std::unique_ptr<IAnalytics> analytics) { Slot() = std::move(analytics); }

}  // namespace sdk
