/*
 * Exercises sound and vibration through AudioManager, DeactivateAfterPlayingSound and
 * HapticManager on a bare scene, then checks the effect list that the full game builds. A test
 * adds its nodes, writes the preference entry it needs, calls the component, steps the clock
 * through Frames(), and reads the audio source or the captured log. Playback runs on the scene
 * clock, so durations are measured in stepped frames and not in real time. The loops over
 * kSettings rewrite the entry while the managers stay alive, so a manager that read its setting
 * only once at wake-up would fail here.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/audio.h"
#include "engine/io/assets_dir.h"
#include "engine/io/pref_store.h"
#include "engine/platform/clock.h"
#include "game/game_assembly.h"
#include "game/ui/audio_manager.h"
#include "game/ui/deactivate_after_playing_sound.h"
#include "game/ui/haptic_manager.h"
#include "game_fixture.h"

using namespace game;
using Names = AudioManager::Names;

namespace {

std::shared_ptr<engine::AudioClip> Clip(Names name) {
    return engine::Audio::Load(engine::AssetPath(std::string("sounds/") + AudioManager::NameOf(name) + ".ogg"));
}

// The PLAY_SOUND / VIBRATE entry as stored: nothing, "True" or "False".
struct Setting {
    const char* name;
    std::optional<bool> stored;
    bool on;
};
// An absent entry expects the same result as a stored true, so both settings default to on.
const Setting kSettings[] = {{"absent", std::nullopt, true}, {"on", true, true}, {"off", false, false}};

// A bare scene (no game) with the sound objects the tests need; the clock is driven by
// Frames(). No audio device is open, so a clip "plays" for its length on the scene clock.
class SoundTest : public game_test::GameFixture {
protected:
    // The fixture's own set-up runs first, then its scene member is replaced by an empty scene, so
    // each test starts with only the nodes it adds.
    void SetUp() override {
        GameFixture::SetUp();
        scene = std::make_unique<engine::Scene>();
    }
    void Store(PrefKeys key, std::optional<bool> value) {
        NativeData prefs;
        // No value means deleting the entry, so what the preceding pass stored cannot stand in for
        // the absent case.
        if (value)
            prefs.SetKey(key, *value);
        else
            engine::PrefStore::Main().DeleteKey(prefs.KeyText(key));
    }
    // A manager configured with these effects before it wakes, as the scene assembly does.
    AudioManager* MakeAudioManager(std::initializer_list<Names> names) {
        engine::Node* node = scene->Root()->AddChild("AudioManager");
        // The node stays inactive while Sounds is filled, so the manager wakes with the complete
        // list and can give each entry its player. Each Source is passed as null here and is
        // expected to be set by the time SetActive(true) returns.
        node->SetActive(false);
        auto* audio = node->AddComponent<AudioManager>();
        for (Names n : names) audio->Sounds.push_back({n, Clip(n), nullptr});
        node->SetActive(true);
        return audio;
    }
    // Seconds until the source stops, stepping 1/100 s frames (at most 5 s).
    double SecondsPlaying(const engine::AudioSource& source) {
        int frames = 0;
        // The cap of 500 frames makes a source that never stops come back as 5.0 instead of
        // hanging the test.
        while (source.IsPlaying() && frames < 500) {
            Frames(1, 0.01f);
            ++frames;
        }
        return frames * 0.01;
    }
};

}  // namespace

TEST_F(SoundTest, EveryEntryGetsItsOwnPlayerWithItsClip) {
    AudioManager* audio = MakeAudioManager({Names::Click, Names::CoinFly, Names::Correct});
    EXPECT_EQ(AudioManager::Instance, audio);
    // Counts the players on the node itself, not through Sounds, so a surplus source that no entry
    // refers to would show up as well.
    size_t players = 0;
    for (const auto& c : audio->GetNode()->Components())
        players += dynamic_cast<engine::AudioSource*>(c.get()) != nullptr;
    EXPECT_EQ(players, 3u);
    for (const Sound& s : audio->Sounds) {
        SCOPED_TRACE(AudioManager::NameOf(s.Name));
        ASSERT_NE(s.Source, nullptr);
        ASSERT_NE(s.Clip, nullptr);
        EXPECT_EQ(s.Source->GetClip(), s.Clip);
        EXPECT_FALSE(s.Source->playOnAwake);
        EXPECT_FALSE(s.Source->IsPlaying());
    }
    EXPECT_NE(audio->Sounds[0].Source, audio->Sounds[1].Source);
}

TEST_F(SoundTest, PlayFollowsTheSoundSetting) {
    AudioManager* audio = MakeAudioManager({Names::Click, Names::LetterAdd});
    engine::AudioSource* click = audio->Sounds[0].Source;
    engine::AudioSource* letter = audio->Sounds[1].Source;
    for (const Setting& s : kSettings) {
        SCOPED_TRACE(s.name);
        // A single 5 s frame outlasts the click of the preceding pass. Without it the "off" pass
        // would still find the click from the "on" pass playing.
        Frames(1, 5);  // whatever played before has ended
        Store(PrefKeys::PLAY_SOUND, s.stored);
        audio->Play(Names::Click);
        EXPECT_EQ(click->IsPlaying(), s.on);
        EXPECT_FALSE(letter->IsPlaying());  // only the named effect
    }
}

TEST_F(SoundTest, PlayStartsAgainFromTheBeginning) {
    AudioManager* audio = MakeAudioManager({Names::SlotSpinningWheel});
    engine::AudioSource* wheel = audio->Sounds[0].Source;
    const double length = engine::Audio::Length(*audio->Sounds[0].Clip);
    // Half of the clip must be clearly longer than the 0.02 s tolerance below, or a restart could
    // not be told from a continuation.
    ASSERT_GT(length, 0.2);
    audio->Play(Names::SlotSpinningWheel);
    // Frames of 0.01 s, length * 50 of them, cover half the clip: a 1 s clip gets 50 frames, or
    // 0.5 s. If the second Play were ignored, only about 0.5 s would remain and the final check
    // would fail.
    Frames(static_cast<int>(length * 50), 0.01f);  // half way through
    audio->Play(Names::SlotSpinningWheel);
    EXPECT_NEAR(SecondsPlaying(*wheel), length, 0.02);
}

TEST_F(SoundTest, AnEffectWithoutAnEntryPlaysNothingAndIsLoggedOnce) {
    AudioManager* audio = MakeAudioManager({Names::Click});
    // Three calls for the same effect may log one line, while Incorrect must still get its own, so
    // the once-only rule holds per effect and not for the manager as a whole.
    for (int i = 0; i < 3; ++i) audio->Play(Names::GotAward);
    audio->Play(Names::Incorrect);
    EXPECT_FALSE(audio->Sounds[0].Source->IsPlaying());
    int gotAward = 0, incorrect = 0;
    for (const auto& line : log) {
        gotAward += line.find("sound GotAward (5) is not configured") != std::string::npos;
        incorrect += line.find("sound Incorrect (6) is not configured") != std::string::npos;
    }
    EXPECT_EQ(gotAward, 1);
    EXPECT_EQ(incorrect, 1);
    // The failed requests must leave the configured effect playable.
    audio->Play(Names::Click);
    EXPECT_TRUE(audio->Sounds[0].Source->IsPlaying());
}

TEST_F(SoundTest, AnEffectConfiguredTwicePlaysItsFirstEntry) {
    AudioManager* audio = MakeAudioManager({Names::Click, Names::Click});
    EXPECT_TRUE(LogContains("sound Click is configured twice"));
    audio->Play(Names::Click);
    EXPECT_TRUE(audio->Sounds[0].Source->IsPlaying());
    EXPECT_FALSE(audio->Sounds[1].Source->IsPlaying());
}

TEST_F(SoundTest, AOneShotDeactivatesItsObjectOnceTheClipHasRunOut) {
    const double length = engine::Audio::Length(*Clip(Names::CoinFly));
    ASSERT_GT(length, 0.05);
    for (const Setting& s : kSettings) {
        SCOPED_TRACE(s.name);
        Store(PrefKeys::PLAY_SOUND, s.stored);
        engine::Node* coin = scene->Root()->AddChild("Coin");
        auto* source = coin->AddComponent<engine::AudioSource>();
        source->SetClip(Clip(Names::CoinFly));
        auto* oneShot = coin->AddComponent<DeactivateAfterPlayingSound>();
        // The source is idle in this frame, so a component that took "not playing" alone as
        // "finished" would switch the node off before any sound was asked for.
        Frames(1);
        EXPECT_TRUE(coin->ActiveSelf());  // nothing started yet

        oneShot->PlaySound();
        // With the setting off the clip still runs, at volume 0, so the object stays visible for
        // the same time either way.
        EXPECT_FLOAT_EQ(source->volume, s.on ? 1.0f : 0.0f);
        const double started = engine::Clock::Main().Time();
        while (coin->ActiveSelf() && engine::Clock::Main().Time() - started < 5) {
            EXPECT_TRUE(source->IsPlaying());  // active only while the clip runs
            Frames(1, 0.01f);
        }
        // The loop also ends at its 5 s limit, so this check tells a real deactivation from a
        // timeout.
        EXPECT_FALSE(coin->ActiveSelf());
        // Deactivated in the first frame after the clip's end, muted or not.
        EXPECT_NEAR(engine::Clock::Main().Time() - started, length, 0.011);
        // Removed so that the next pass works with a fresh node and source.
        coin->Destroy();
    }
}

TEST_F(SoundTest, AOneShotWithoutAPlayerIsLoggedAndStaysActive) {
    engine::Node* coin = scene->Root()->AddChild("Coin");
    auto* oneShot = coin->AddComponent<DeactivateAfterPlayingSound>();
    oneShot->PlaySound();
    // A missing player must not count as a clip that has run out, even after several updates.
    Frames(10);
    EXPECT_TRUE(coin->ActiveSelf());
    EXPECT_TRUE(LogContains("no audio player on Coin"));
}

TEST_F(SoundTest, SoftVibrateFollowsTheVibrateSetting) {
    auto* haptics = scene->Root()->AddChild("HapticManager")->AddComponent<HapticManager>();
    auto* second = scene->Root()->AddChild("HapticManager")->AddComponent<HapticManager>();
    EXPECT_EQ(HapticManager::Instance, haptics);  // the first one stays
    for (const Setting& s : kSettings) {
        SCOPED_TRACE(s.name);
        Store(PrefKeys::VIBRATE, s.stored);
        // Cleared on each pass, or the pulse logged while the setting was on would still be found
        // in the "off" pass.
        log.clear();
        HapticManager::Instance->SoftVibrate();
        EXPECT_EQ(LogContains("haptic: soft pulse"), s.on);
    }
    // Destroying the surplus manager must not clear Instance, which still refers to the first one.
    second->GetNode()->Destroy();
    EXPECT_EQ(HapticManager::Instance, haptics);
}

TEST_F(SoundTest, TheGameConfiguresAllSixteenEffects) {
    scene = std::make_unique<engine::Scene>();
    game::BuildGame(*scene);
    ASSERT_NE(AudioManager::Instance, nullptr);
    ASSERT_NE(HapticManager::Instance, nullptr);
    const auto& sounds = AudioManager::Instance->Sounds;
    // A fatal check, because the loop below indexes the list up to kNameCount.
    ASSERT_EQ(sounds.size(), static_cast<size_t>(AudioManager::kNameCount));
    for (int i = 0; i < AudioManager::kNameCount; ++i) {
        SCOPED_TRACE(AudioManager::NameOf(static_cast<Names>(i)));
        // The list must be in enum order; the lookup of WindowAppear further down uses the enum
        // value as the index.
        EXPECT_EQ(sounds[i].Name, static_cast<Names>(i));
        ASSERT_NE(sounds[i].Clip, nullptr);
        EXPECT_GT(engine::Audio::Length(*sounds[i].Clip), 0.02f);
        EXPECT_LT(engine::Audio::Length(*sounds[i].Clip), 3.0f);  // short effects
        ASSERT_NE(sounds[i].Source, nullptr);
    }
    log.clear();
    AudioManager::Instance->Play(Names::WindowAppear);
    EXPECT_TRUE(sounds[static_cast<int>(Names::WindowAppear)].Source->IsPlaying());
    EXPECT_TRUE(LogContains("sound: WindowAppear"));  // no device in tests: the log records it
}
