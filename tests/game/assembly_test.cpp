/*
 * Builds the game's scene without starting the game, then checks which objects hold the static
 * Instance pointers and how the screens stand. A table pairs each listed class with its rule for
 * two objects: the first stays or the newest takes over. One test builds everything twice in the
 * same scene, compares the pointers and then destroys the scene; the other looks at a single
 * build.
 */
#include <gtest/gtest.h>

#include "game/boot/consent_form_manager.h"
#include "game/boot/preload_scene.h"
#include "game/boot/welcome_scene.h"
#include "game/game_assembly.h"
#include "game/puzzle/game_scene.h"
#include "game/services/advert_manager.h"
#include "game/services/app_services_manager.h"
#include "game/services/attribution_manager.h"
#include "game/services/consent_manager.h"
#include "game/services/services_init_manager.h"
#include "game/state/json_manager.h"
#include "game/state/storage_manager.h"
#include "game/state/sync_manager.h"
#include "game/ui/audio_manager.h"
#include "game/ui/localization_manager.h"
#include "game/ui/transition_manager.h"
#include "game_fixture.h"

using namespace game;

namespace {

// Where a class keeps its Instance, and which object of two should hold it.
struct Registration {
    // Used as the key for the remembered pointers and in failure messages, so it must be unique in
    // the table.
    const char* name;
    std::function<engine::Component*()> instance;
    // True when a second object takes Instance over, false when the first keeps it.
    bool lastWins;
};

template <class T>
Registration Rule(const char* name, bool lastWins) {
    // The lambda reads T::Instance anew on each call, so one table serves before the second build,
    // after it and after the scene is gone. A stored pointer would go stale.
    return {name, [] { return static_cast<engine::Component*>(T::Instance); }, lastWins};
}

const std::vector<Registration>& Registrations() {
    static const std::vector<Registration> all = {
        Rule<StorageManager>("StorageManager", false),
        Rule<TransitionManager>("TransitionManager", false),
        Rule<AudioManager>("AudioManager", true),
        Rule<ConsentManager>("ConsentManager", false),
        Rule<ConsentFormManager>("ConsentFormManager", false),
        Rule<ServicesInitManager>("ServicesInitManager", false),
        Rule<AttributionManager>("AttributionManager", true),
        Rule<AppServicesManager>("AppServicesManager", false),
        Rule<AdvertManager>("AdvertManager", true),
        Rule<JsonManager>("JsonManager", false),
        Rule<LocalizationManager>("LocalizationManager", false),
        Rule<SyncManager>("SyncManager", false),
        Rule<GameScene>("GameScene", false),
        Rule<WelcomeScene>("WelcomeScene", false),
        Rule<PreloadScene>("PreloadScene", false),
    };
    return all;
}

class AssemblyTest : public game_test::GameFixture {};

}  // namespace

TEST_F(AssemblyTest, EveryObjectRegistersAndTheRuleDecidesBetweenTwo) {
    BuildScene();
    std::map<std::string, engine::Component*> first;
    for (const auto& r : Registrations()) {
        // Checked before the second build, since two null pointers would pass the equality check
        // below for a class that never registers.
        ASSERT_NE(r.instance(), nullptr) << r.name;
        first[r.name] = r.instance();
    }
    // A second copy of everything in the same scene.
    game::BuildGame(*scene);
    for (const auto& r : Registrations()) {
        if (r.lastWins)
            EXPECT_NE(r.instance(), first[r.name]) << r.name << " should be taken over";
        else
            EXPECT_EQ(r.instance(), first[r.name]) << r.name << " should stay with the first";
    }
    // Gone with their scene, so the next scene starts clean.
    scene.reset();
    // Holds under both rules: neither the object that lost Instance nor the one that kept it may
    // leave a pointer to a destroyed component behind.
    for (const auto& r : Registrations()) EXPECT_EQ(r.instance(), nullptr) << r.name;
}

TEST_F(AssemblyTest, ScreensStartWhereTheStartUpExpectsThem) {
    BuildScene();
    EXPECT_TRUE(PreloadScene::Instance->GetNode()->ActiveInHierarchy());
    // ActiveSelf looks at the screen's own flag, so this does not pass merely because a parent is
    // switched off.
    EXPECT_FALSE(WelcomeScene::Instance->GetNode()->ActiveSelf());
    engine::Node* puzzle = GameScene::Instance->GetNode();
    EXPECT_TRUE(puzzle->ActiveInHierarchy());            // active from start-up on
    EXPECT_FLOAT_EQ(puzzle->AnchoredPosition().x, 800);  // waiting off screen
    for (const char* path :
         {"WelcomeScene/PlayButton", "WelcomeScene/BestOf2016Button", "WelcomeScene/BestOf2017Button",
          "WelcomeScene/BestOf2018Button", "WelcomeScene/BestOf2019Button"})
        EXPECT_NE(scene->Find(path), nullptr) << path;
}
