#pragma once
// The preload screen: two turning gears while the start-up chain runs, and the consent
// gate in front of it. It also starts the engine services and the consent-form flow,
// which nothing waits for.
#include <string>

#include "engine/event/event.h"
#include "engine/task/task.h"
#include "game/ui/transitionable.h"

namespace game {

class PreloadScene : public Transitionable {
public:
    static inline PreloadScene* Instance = nullptr;  // the first one wins
    // Raised once consent is settled; Main is its only subscriber.
    static inline engine::Event<> OnConsentComplete;

    static constexpr float kGearDegreesPerSecond = -20;

    // Scene references, set by the layout.
    engine::Node* SmallGear = nullptr;
    engine::Node* BigGear = nullptr;
    // The consent panels; each shows its web page between its top and bottom areas.
    engine::Node* TermPanel = nullptr;
    engine::Node* TermPanelTopRT = nullptr;
    engine::Node* TermPanelBottomRT = nullptr;
    engine::Node* AdPanel = nullptr;
    engine::Node* AdPanelTopRT = nullptr;
    engine::Node* AdPanelBottomRT = nullptr;
    engine::Node* MainCanvas = nullptr;

    // Entry of the consent gate.
    void CheckConsent();
    // The panels' four buttons.
    void OnTermAcceptClick();
    void OnTermDeclineClick();
    void OnAdAcceptClick();
    void OnAdDeclineClick();

    static constexpr int kSideMargin = 50;
    static constexpr const char* kLicensePath = "/license";
    static constexpr const char* kAdConsentPath = "/ad_consent";
    // A page of the data-request site ("consent_pages_host").
    static std::string ConsentPage(const char* path);

protected:
    void Awake() override;
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    engine::Task<> StartServices();
    void ShowTermsPanel();
    void ShowAdPanel();
    void HideAdPanel();
    void ShowPage(const char* path, engine::Node* top, engine::Node* bottom);
    void Finish();

    engine::Task<> _servicesTask;
};

// Builds the preload screen's nodes under `screen` and points the fields at them.
void BuildPreloadLayout(engine::Node* screen, PreloadScene& preload);

}  // namespace game
