/*
 * Holds the one app services object of the process, made on first use, and gives dependency states
 * their names.
 */
#include "sdk/app_services/app_services.h"

#include "sdk/app_services/desktop_app_services.h"

namespace sdk {

namespace {
std::unique_ptr<IAppServices>& Slot() {
    static std::unique_ptr<IAppServices> services;
    return services;
}
}  // namespace

std::string DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::AVAILABLE:
            return "Available";
        case DependencyStatus::UNAVAILABLE_DISABLED:
            return "UnavailableDisabled";
        case DependencyStatus::UNAVAILABLE_INVALID:
            return "UnavailableInvalid";
        case DependencyStatus::UNAVAILABLE_MISSING:
            return "UnavailableMissing";
        case DependencyStatus::UNAVAILABLE_OTHER:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "Unknown";
}

IAppServices& AppServices() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<DesktopAppServices>();
    return *slot;
}

// The previous object is destroyed here, so references from earlier AppServices calls must not be
// kept. After nullptr the next call makes a new desktop one.
void SetAppServices(std::unique_ptr<IAppServices> services) { Slot() = std::move(services); }

}  // namespace sdk
