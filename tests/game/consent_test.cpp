// The consent gate on the preload screen: the panels and their four buttons, the stored
// grants and what the next start does with them, the clearing of grants an earlier
// version stored without asking, the links of the terms panel and the consent-form flow.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/io/atomic_file.h"
#include "engine/io/pref_store.h"
#include "engine/platform/settings.h"
#include "engine/platform/system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input.h"
#include "engine/ui/text.h"
#include "game/boot/consent_form_manager.h"
#include "game/boot/preload_scene.h"
#include "game/boot/sub_text_link.h"
#include "game/services/consent_manager.h"
#include "game/services/native_layer.h"
#include "game_fixture.h"
#include "sdk/consent/local_consent.h"
#include "support/local_http_server.h"

using namespace game;

namespace {

// The fixture all consent tests share. Tests drive the real scene through BuildScene and Frames,
// then look at the panels, the log and the stored keys.
class ConsentTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        askConsent = true;
        engine::Settings::Main().Set("consent_pages_host", "https://privacy.example");
        engine::Settings::Main().Set("maker_site", "https://maker.example/");
    }
    // Sends a tap through the input layer at the node's centre instead of calling a handler, then
    // runs two frames so the effects can be checked. A failed assertion here leaves only this
    // helper; the calling test goes on.
    void Tap(const std::string& path) {
        engine::Node* node = scene->Find(path);
        ASSERT_NE(node, nullptr) << path;
        ASSERT_TRUE(node->ActiveInHierarchy()) << path;
        engine::Input::Tap(*scene, node->WorldRect().Center());
        Frames(2);
    }
    // The panel must be in the scene, shown or hidden, because the found node is dereferenced
    // directly.
    bool Shown(const char* panel) const {
        return scene->Find(std::string("PreloadScene/") + panel)->ActiveInHierarchy();
    }
    std::string Page() const { return NativeLayer::Instance->WebPageAddress(); }
    // Looks at the stored keys directly, beside what ConsentManager reports, so a stored "no" can
    // be told from no answer at all.
    NativeData prefs;
};

TEST_F(ConsentTest, TermsDeclinedThenAcceptedThenAdsDeclinedAndTheNextStartAsksNothing) {
    BuildScene();
    Frames(3);
    ASSERT_TRUE(Shown("TermPanel"));
    EXPECT_EQ(Page(), "https://privacy.example/license");
    EXPECT_FALSE(LogContains("start-up: attribution"));  // nothing starts before consent
    // The page fills the space between the panel's top and bottom areas.
    engine::Node* page = NativeLayer::Instance->GetNode()->FindChild(NativeLayer::kWebViewName);
    // The expected sizes assume a screen of 800 by 1280 units: the width loses a margin on both
    // sides, the height loses the two bars of the panel.
    EXPECT_FLOAT_EQ(page->Size().x, 800 - 2 * PreloadScene::kSideMargin);
    EXPECT_FLOAT_EQ(page->Size().y, 1280 - PreloadScene::Instance->TermPanelTopRT->Size().y -
                                        PreloadScene::Instance->TermPanelBottomRT->Size().y);

    Tap("PreloadScene/TermPanel/TermPanelBottomRT/DeclineButton");
    EXPECT_FALSE(ConsentManager::Instance->PrivacyTermsGranded());
    // A refusal is stored too: the key exists although the grant reads false.
    EXPECT_TRUE(prefs.HasKey(PrefKeys::PRIVACY_TERMS_GRANTED));
    EXPECT_EQ(NativeLayer::Instance->AlertCount(), 1);
    EXPECT_TRUE(Shown("TermPanel"));
    EXPECT_EQ(Page(), "https://privacy.example/license");
    Tap("NativeLayer/Alert/Card/OkButton");

    Tap("PreloadScene/TermPanel/TermPanelBottomRT/AcceptButton");
    EXPECT_TRUE(ConsentManager::Instance->PrivacyTermsGranded());
    EXPECT_FALSE(Shown("TermPanel"));
    ASSERT_TRUE(Shown("AdPanel"));
    EXPECT_EQ(Page(), "https://privacy.example/ad_consent");
    // One answered panel is not enough; the dialog counts as shown only after the ad panel is
    // answered as well, which the check after the next tap confirms.
    EXPECT_FALSE(ConsentManager::Instance->ConsentDialogShown());

    Tap("PreloadScene/AdPanel/AdPanelBottomRT/DeclineButton");
    EXPECT_FALSE(ConsentManager::Instance->AdTermsGranted());
    EXPECT_FALSE(Shown("AdPanel"));
    EXPECT_FALSE(NativeLayer::Instance->WebPageShown());
    EXPECT_TRUE(ConsentManager::Instance->ConsentDialogShown());
    // Waits at most 60 frames and stops as soon as the welcome appears; the check after the loop
    // fails if it never came.
    for (int i = 0; i < 60 && !WelcomeShown(); ++i) Frames(1);
    EXPECT_TRUE(WelcomeShown());
    EXPECT_FALSE(ConsentManager::Instance->AdTermsGranted());  // for this run

    StopGame();
    ASSERT_TRUE(StartGame());
    EXPECT_FALSE(NativeLayer::Instance->WebPageShown());
    // The refusal of ads held for the run in which it was given. The next start shows no page and
    // reports the ad terms as granted.
    EXPECT_TRUE(ConsentManager::Instance->AdTermsGranted());
    EXPECT_TRUE(ConsentManager::Instance->PrivacyTermsGranded());
}

TEST_F(ConsentTest, GrantsAnEarlierVersionStoredWithoutAskingAreClearedOnce) {
    struct Case {
        const char* what;
        bool standIn;  // the three grants stored as the earlier version did
        bool marked;   // this version's format mark present
        bool asked;
    };
    const Case cases[] = {
        {"earlier version's grants", true, false, true},
        {"this version's completed panels", true, true, false},
        {"fresh installation", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three keys are written or deleted in each round, so nothing stored by the previous
        // case decides this one.
        for (PrefKeys key : {PrefKeys::CONSENT_SHOWN, PrefKeys::PRIVACY_TERMS_GRANTED, PrefKeys::AD_TERMS_GRANTED}) {
            if (c.standIn)
                prefs.SetKey(key, true);
            else
                engine::PrefStore::Main().DeleteKey(prefs.KeyText(key));
        }
        if (c.marked)
            engine::PrefStore::Main().SetString(ConsentManager::kFormatKey, ConsentManager::kFormatValue);
        else
            engine::PrefStore::Main().DeleteKey(ConsentManager::kFormatKey);
        log.clear();

        BuildScene();
        Frames(3);
        EXPECT_EQ(Shown("TermPanel"), c.asked);
        // Clearing needs both old grants and a missing mark. The first case gives true and not
        // false, so it clears; the second has the mark and the third has no grants, so neither
        // does.
        EXPECT_EQ(LogContains("cleared"), c.standIn && !c.marked);
        // The mark is there after the start in all three cases, also where the round began without
        // it. That is what keeps the second start below from clearing again.
        EXPECT_EQ(engine::PrefStore::Main().GetString(ConsentManager::kFormatKey), ConsentManager::kFormatValue);
        if (c.asked) {
            EXPECT_FALSE(prefs.HasKey(PrefKeys::AD_TERMS_GRANTED));
            // The run ends on the panel: the next start asks again, and clears nothing more.
            StopGame();
            log.clear();
            BuildScene();
            Frames(3);
            EXPECT_TRUE(Shown("TermPanel"));
            EXPECT_FALSE(LogContains("cleared"));
        }
        StopGame();
    }
}

// Measures text like a monospace font: half the size per code point, 1.2 sizes a line.
struct MeasuringCanvas : engine::Canvas {
    // An eight-byte text at size 20 measures 80 by 24, so the layout comes out the same wherever
    // the test runs.
    engine::Vector2 MeasureText(engine::FontStyle, float size, const std::string& utf8) override {
        return {size * 0.5f * static_cast<float>(utf8.size()), size * 1.2f};
    }
    float LineHeight(engine::FontStyle, float size) override { return size * 1.2f; }
    // Only the measurements matter to these tests, so textures are null and drawing does nothing.
    engine::TexturePtr LoadTexture(const std::string&) override { return nullptr; }
    engine::TexturePtr RoundedTexture(int) override { return nullptr; }
    engine::Vector2 TextureSize(const engine::Texture&) override { return {}; }
    engine::TexturePtr RenderText(engine::FontStyle, float, engine::Color, const std::string&) override {
        return nullptr;
    }
    void DrawTriangles(const engine::Texture*, const engine::Vertex*, int, const int*, int) override {}
};

TEST_F(ConsentTest, TheTermsLinksOpenTheirPagesAndATapBesideThemNothing) {
    MeasuringCanvas canvas;
    // Set before the scene is built so that the label's layout is measured with this canvas. It is
    // a local object, hence the reset to null at the end of the test.
    engine::Canvas::SetCurrent(&canvas);
    BuildScene();
    Frames(3);
    engine::Node* node = scene->Find("PreloadScene/TermPanel/TermPanelBottomRT/Links");
    auto* label = node->GetComponent<engine::Text>();
    auto* links = node->GetComponent<SubTextLink>();
    // Finds the first laid-out run that carries the link id and turns its centre from the label's
    // space into world space, which is what the click handler is given. An unknown id records a
    // failure and yields the zero point.
    auto centreOf = [&](const std::string& id) {
        for (const auto& run : label->Layout().runs)
            if (run.span.link == id) return node->WorldMatrix().Apply(run.rect.Center());
        ADD_FAILURE() << "no run of link " << id;
        return engine::Vector2{};
    };
    struct Case {
        const char* id;
        const char* opened;
        // Position of the link as the log line reports it; the cases run in the opposite order, 1
        // before 0.
        int index;
    };
    for (const Case& c : {Case{"LA", "https://maker.example/license-agreement.php", 1},
                          Case{"PP", "https://maker.example/privacy_policy.php", 0}}) {
        SCOPED_TRACE(c.id);
        // Empties the list of opened addresses, so the count of one below belongs to this click
        // alone.
        engine::System::Reset();
        links->OnPointerClick(centreOf(c.id));
        ASSERT_EQ(engine::System::OpenedURLs().size(), 1u);
        EXPECT_EQ(engine::System::OpenedURLs()[0], c.opened);
        EXPECT_TRUE(LogContains("URL clicked: linkInfo[" + std::to_string(c.index) + "].id=" + c.id +
                                "   ==>   url=" + c.opened));
    }
    engine::System::Reset();
    // The clicks above left "URL clicked" lines that would fail the check for silence.
    log.clear();
    links->OnPointerClick(node->WorldMatrix().Apply(label->Layout().runs.front().rect.Center()));  // "See also"
    EXPECT_TRUE(engine::System::OpenedURLs().empty());
    EXPECT_FALSE(LogContains("URL clicked"));
    // An id without a page gives an empty address, not an error.
    EXPECT_EQ(SubTextLink::AddressOf("XX"), "");
    engine::Canvas::SetCurrent(nullptr);
}

TEST_F(ConsentTest, TheConsentFormFlowSettlesRetriesWithGrowingPausesOrStaysUnsettled) {
    struct Case {
        const char* what;
        const char* status;
        bool updateFails;
        int loadFailures;
        bool settles;
        bool formShown;
        bool answeredBefore = false;  // the form was answered on the previous start
    };
    const Case cases[] = {
        {"not required", "not_required", false, 0, true, false},
        {"required, shown at once", "required", false, 0, true, true},
        {"required, answered before", "required", false, 0, true, false, true},
        {"required, two loads fail", "required", false, 2, true, true},
        {"update fails", "required", true, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Settings::Main().Set("consent_form_status", c.status);
        engine::Settings::Main().Set("consent_form_update_fails", c.updateFails ? "true" : "false");
        engine::Settings::Main().Set("consent_form_load_failures", std::to_string(c.loadFailures));
        // The stored answer survives only for the "answered before" case, which relies on the file
        // written by the case directly ahead of it. Moving or removing that neighbour would make
        // the form appear again.
        if (!c.answeredBefore) std::remove(dataDir->File(sdk::consent::LocalConsent::kFileName).c_str());
        log.clear();
        BuildScene();
        ConsentFormManager* form = ConsentFormManager::Instance;
        // Failed loads wait 1 s, then 2 s: nothing is asked again in between.
        // A shown form waits for the player, who answers it at once.
        float settledAt = -1;
        // Runs 480 frames, eight seconds at 60 a second, and does not stop once settled, so late
        // retries or a second form would still reach the log. Tap adds two frames this counter
        // leaves out, so settledAt can read slightly low.
        for (int frame = 1; frame <= 60 * 8; ++frame) {
            Frames(1);
            if (engine::Node* shown = scene->Find("ConsentForms/ConsentForm"); shown && shown->ActiveInHierarchy()) {
                EXPECT_FALSE(form->Initialized) << "settled before the player answered";
                Tap("ConsentForms/ConsentForm/Card/ConsentButton");
            }
            if (settledAt < 0 && form->Initialized) settledAt = frame / 60.0f;
        }
        EXPECT_EQ(form->Initialized, c.settles);
        EXPECT_EQ(LogContains("consent form: shown"), c.formShown);
        EXPECT_EQ(LogContains("consent form: answered (personalised ads allowed)"), c.formShown);
        if (c.formShown) {
            // The answer is compared as exact text, so member order and spacing count.
            EXPECT_EQ(engine::ReadFile(dataDir->File(sdk::consent::LocalConsent::kFileName)).value_or(""),
                      R"({"personalised_ads":true,"status":"obtained"})");
        }
        // One line per failed load. When the update itself fails, no load failure is logged, hence
        // zero there.
        EXPECT_EQ(LogCount("OnLoadConsentForm"), c.loadFailures);
        EXPECT_EQ(LogContains("OnConsentInfoUpdated"), c.updateFails);
        if (c.loadFailures == 2) {
            // Two failures mean pauses of 1 s and 2 s, so settling before 3 s would show that a
            // pause was skipped.
            EXPECT_GE(settledAt, 3.0f);
        }
        if (!c.formShown && c.settles) {
            EXPECT_LT(settledAt, 1.1f);  // at the first look after the update
        }
        StopGame();
    }
}

TEST_F(ConsentTest, TheRegionCheckAsksOncePerRunAndCountsEveryDoubtAsInsideTheArea) {
    struct Case {
        const char* what;
        test_support::Answer answer;
        bool applicable;
    };
    // Only a 200 reply with an explicit false after the colon, with or without a blank, counts as
    // outside. A missing member, a cut-off reply, an error status or silence all count as inside.
    const Case cases[] = {
        {"false after a blank", {200, "{\"a\":1,\"is_request_in_eea_or_unknown\": false,\"b\":2}"}, false},
        {"false right after the colon", {200, "{\"is_request_in_eea_or_unknown\":false}"}, false},
        {"true", {200, "{\"is_request_in_eea_or_unknown\":true}"}, true},
        {"no member", {200, "{\"gdpr\":false}"}, true},
        {"empty reply", {200, ""}, true},
        {"member last", {200, "{\"x\":0,\"is_request_in_eea_or_unknown\":"}, true},
        {"server error", {500, "{\"is_request_in_eea_or_unknown\":false}"}, true},
        {"never answers", {200, "", true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new server for each case, so its request count starts at zero.
        test_support::LocalHttpServer server;
        server.Respond(ConsentManager::kQueryPath, c.answer);
        engine::Settings::Main().Set("consent_query_host", server.Url());
        // Bounds the wait in the case where the server never answers.
        engine::Settings::Main().Set("consent_query_timeout", "1");
        // The outside cases end with both terms granted, so each round forgets them before the
        // next start.
        ForgetConsent();
        BuildScene();
        Frames(2);
        EXPECT_EQ(Shown("TermPanel"), c.applicable);
        EXPECT_EQ(LogContains("start-up: attribution"), !c.applicable);  // the chain began inside the check
        if (!c.applicable) {
            // Outside the area both grants are given without a panel having been shown.
            EXPECT_TRUE(ConsentManager::Instance->PrivacyTermsGranded());
            EXPECT_TRUE(ConsentManager::Instance->AdTermsGranted());
        }
        EXPECT_EQ(ConsentManager::Instance->IsConsentRequired(), c.applicable);  // answered from the cache
        // Still one request after the extra question above. It is an assertion because the next
        // line reads the first entry.
        ASSERT_EQ(server.Requests().size(), 1u);
        EXPECT_EQ(server.Requests()[0].method, "GET");
        StopGame();
        log.clear();
    }

    // No server at the address: inside the area, with the failure in the log.
    std::string gone;
    {
        // The server lives only inside this block: it supplies a real local address, and once it
        // is destroyed nothing answers there.
        test_support::LocalHttpServer server;
        gone = server.Url();
    }
    engine::Settings::Main().Set("consent_query_host", gone);
    ForgetConsent();
    BuildScene();
    Frames(2);
    EXPECT_TRUE(Shown("TermPanel"));
    EXPECT_TRUE(LogContains("exception: consent"));
}

}  // namespace
