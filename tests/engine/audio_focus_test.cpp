#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/scene/node.h"

using engine::Audio;

// With SDL's dummy sound driver the mixer really runs, so holding and resuming the
// channels can be watched.
TEST(AudioFocus, SoundsHoldInTheBackgroundAndGoOnAfter) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");  // whatever the machine has
    ASSERT_TRUE(Audio::Init(true, QUIBBO_ASSETS_DIR)) << "no dummy audio device";
    engine::Node node("n");
    auto* playing = node.AddComponent<engine::AudioSource>();
    playing->SetClip(Audio::Load("sounds/GotAward.ogg"));
    ASSERT_TRUE(playing->GetClip());
    playing->Play();
    ASSERT_TRUE(Audio::Tick());

    Audio::SetFocusPaused(true);
    EXPECT_EQ(Mix_Paused(-1), 1);
    EXPECT_FALSE(Audio::Tick()) << "a held sound keeps the loop awake";
    auto* later = node.AddComponent<engine::AudioSource>();
    later->SetClip(Audio::Load("sounds/Click.ogg"));
    later->Play();  // starts held too
    EXPECT_EQ(Mix_Paused(-1), 2);

    Audio::SetFocusPaused(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_TRUE(Audio::DeviceRunning());
    EXPECT_TRUE(playing->IsPlaying());
    EXPECT_TRUE(Audio::Tick());
    Audio::Shutdown();
}
