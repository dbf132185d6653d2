#pragma once
// The two consent grants (terms, advertising) and whether consent must be asked.
// The grant properties read and write the preference entries on every access.
//
// Whether consent applies is asked once per run of the ad service's vendor
// configuration ("consent_query_host" + "/getconfig/pubvendors"), with a blocking GET
// and a time-out ("consent_query_timeout", seconds, 10 by default). Every doubt counts
// as applicable: no address configured, no reply, an error status, a reply without the
// member or with nothing after it.
//
// Grants stored by an earlier version, which set them on every start without asking,
// carry no format mark; they are cleared once, so that a player in the consent area is
// asked (MigrateStoredGrants).
#include <optional>
#include <string>

#include "engine/scene/component.h"

namespace game {

class ConsentManager : public engine::Component {
public:
    static inline ConsentManager* Instance = nullptr;  // the first one wins

    static constexpr const char* kQueryPath = "/getconfig/pubvendors";
    static constexpr int kDefaultTimeoutSeconds = 10;
    static constexpr const char* kMember = "is_request_in_eea_or_unknown\":";  // 30 characters
    // Preference entry written by this version's consent flow; its absence marks grants
    // that an earlier version stored without asking.
    static constexpr const char* kFormatKey = "qbo_consent_format4";
    static constexpr const char* kFormatValue = "2";

    // The configured endpoint, or "" when none is configured.
    static std::string EU_QUERY_URL();
    // The applicability answer that a reply gives.
    static bool ParseGDPRApplicable(const std::string& reply);

    bool ConsentDialogShown() const;
    void SetConsentDialogShown(bool value);
    bool PrivacyTermsGranded() const;
    void SetPrivacyTermsGranded(bool value);
    bool AdTermsGranted() const;
    void SetAdTermsGranted(bool value);

    // IsGDPRApplicable and, only when that is true, not ConsentDialogShown.
    bool IsConsentRequired();
    // Clears grants stored without the format mark, then writes the mark. Once per
    // installation of this version; later calls change nothing.
    void MigrateStoredGrants();

private:
    bool IsGDPRApplicable();
    std::optional<bool> m_isGDPRApplicable;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
