#pragma once
// The two consent grants (terms, advertising) and whether consent must be asked.
// The properties read and write the preference entries on every access.
#include "engine/scene/component.h"

namespace game {

class ConsentManager : public engine::Component {
public:
    static inline ConsentManager* Instance = nullptr;  // the first one wins

    bool ConsentDialogShown() const;
    void SetConsentDialogShown(bool value);
    bool PrivacyTermsGranded() const;
    void SetPrivacyTermsGranded(bool value);
    bool AdTermsGranted() const;
    void SetAdTermsGranted(bool value);

    bool IsConsentRequired();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
