/*
 * Keeps the one attribution service of the process, building the desktop one when Attribution
 * finds the slot empty; replacing it destroys the old object and invalidates references to it.
 */
#include "sdk/attribution/attribution.h"

#include "sdk/attribution/desktop_attribution.h"

namespace sdk {

namespace {
std::unique_ptr<IAttribution>& Slot() {
    static std::unique_ptr<IAttribution> attribution;
    return attribution;
}
}  // namespace

IAttribution& Attribution() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<DesktopAttribution>();
    return *slot;
}

void SetAttribution(std::unique_ptr<IAttribution> attribution) { Slot() = std::move(attribution); }

}  // namespace sdk
