#pragma once
// Opens the privacy-policy and licence pages when their links in a rich-text label are
// tapped: link "PP" is the privacy policy, "LA" the licence agreement, both on the
// maker's site ("maker_site"). A tap outside every link does nothing.
#include <string>

#include "engine/scene/component.h"
#include "engine/ui/input.h"

namespace game {

class SubTextLink : public engine::Component, public engine::PointerHandler {
public:
    static constexpr const char* kPrivacyPolicyPath = "/privacy_policy.php";
    static constexpr const char* kLicenseAgreementPath = "/license-agreement.php";
    static std::string PrivacyPolicyLink();
    static std::string LicenseAgreementLink();
    // The address of a link identifier ("" for one the game does not know).
    static std::string AddressOf(const std::string& id);

    void OnPointerClick(engine::Vector2 world) override;
};

}  // namespace game
