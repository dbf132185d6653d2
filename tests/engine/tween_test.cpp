/*
 * Drives easing curves, tweens, punches and sequences with chosen time steps and checks values,
 * callback order and lifetime. A new tween registers with the process-wide TweenManager, whose
 * Update then moves it through the getter and setter given at creation. Those refer to the test's
 * locals, so the fixture empties the manager around each test; it also collects log lines, so that
 * refused input can be counted. A sequence takes its children out of the manager's hands and plays
 * them on its own timeline, in time order even when one step covers it all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/tween/tweens.h"

using namespace engine;

namespace {

// ---- eases ------------------------------------------------------------------------------

const Ease kAllEases[] = {
    Ease::Linear,     Ease::InSine,    Ease::OutSine,    Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,  Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart, Ease::InExpo,    Ease::OutExpo,    Ease::InOutExpo,  Ease::InBack,    Ease::OutBack,
    Ease::InOutBack,  Ease::InElastic, Ease::OutElastic, Ease::InBounce,   Ease::OutBounce, Ease::InOutBounce,
};

// The ends are compared exactly because a plain formula can miss them: 2^(10t - 10) is still about
// 0.001 at t = 0. Input outside 0..1 is clamped and NaN counts as 0.
TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(EaseName(e));
        EXPECT_EQ(Evaluate(e, 0), 0.0f);
        EXPECT_EQ(Evaluate(e, 1), 1.0f);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);  // clamped
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
        EXPECT_EQ(Evaluate(e, NAN), 0.0f);
    }
}

TEST(Ease, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The values can be worked out by hand: InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, InOutQuart is
    // 8 * 0.25^4 = 0.03125, and InExpo at 0.5 is 2^-5 = 0.03125. InBack is about -0.088 here,
    // below its start.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InSine, 0.5f, 1 - std::cos(0.25f * 3.14159265f)},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-6f);
    }
}

// Each pair must satisfy out(t) = 1 - in(1 - t). For the quad pair at 0.5 that is 1 - 0.25 = 0.75,
// the OutQuad value in the table above.
TEST(Ease, OutCurvesMirrorInCurves) {
    struct Pair {
        Ease in, out;
    };
    const Pair pairs[] = {{Ease::InSine, Ease::OutSine},       {Ease::InQuad, Ease::OutQuad},
                          {Ease::InCubic, Ease::OutCubic},     {Ease::InQuart, Ease::OutQuart},
                          {Ease::InExpo, Ease::OutExpo},       {Ease::InBack, Ease::OutBack},
                          {Ease::InElastic, Ease::OutElastic}, {Ease::InBounce, Ease::OutBounce}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(EaseName(p.out));
        for (float t = 0.05f; t < 1; t += 0.1f) EXPECT_NEAR(Evaluate(p.out, t), 1 - Evaluate(p.in, 1 - t), 1e-5f) << t;
    }
}

// The two halves mirror each other around (0.5, 0.5), so values at t and 1 - t add up to 1:
// InOutQuad gives 0.125 at 0.25 and must give 0.875 at 0.75.
TEST(Ease, InOutCurvesArePointSymmetric) {
    for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutExpo,
                   Ease::InOutBack, Ease::InOutBounce}) {
        SCOPED_TRACE(EaseName(e));
        EXPECT_NEAR(Evaluate(e, 0.5f), 0.5f, 1e-6f);
        for (float t = 0.05f; t < 0.5f; t += 0.1f) EXPECT_NEAR(Evaluate(e, t) + Evaluate(e, 1 - t), 1, 1e-5f) << t;
    }
}

TEST(Ease, CurvesHaveNoJumps) {
    // Piecewise curves (bounce, in-out) must join up.
    for (Ease e : kAllEases) {
        SCOPED_TRACE(EaseName(e));
        float prev = 0, worst = 0;
        for (int i = 1; i <= 10000; ++i) {
            const float v = Evaluate(e, i / 10000.0f);
            worst = std::max(worst, std::abs(v - prev));
            prev = v;
        }
        // With steps of 1/10000 this limit allows a slope of up to 50, while a gap of 0.01 between
        // two pieces would show up as one large step.
        EXPECT_LT(worst, 0.005f);
    }
}

TEST(Ease, OvershootOnlyWhereExpected) {
    auto range = [](Ease e) {
        // Starting from 0 and 1 means the result shows only how far a curve leaves that band; one
        // that stays inside returns exactly {0, 1}.
        float lo = 0, hi = 1;
        for (int i = 1; i < 200; ++i) {
            float v = Evaluate(e, static_cast<float>(i) / 200);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return std::pair{lo, hi};
    };
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1);
    EXPECT_LT(range(Ease::InElastic).first, -0.01f);
    EXPECT_GT(range(Ease::OutElastic).second, 1.01f);
    EXPECT_LT(range(Ease::InOutBack).first, 0);
    EXPECT_GT(range(Ease::InOutBack).second, 1);
    // Bounces belong in this list because they stay within 0..1, but not in the one below, since
    // they move backwards on the way.
    for (Ease e : {Ease::InSine, Ease::OutQuad, Ease::InOutCubic, Ease::OutQuart, Ease::InOutExpo, Ease::InBounce,
                   Ease::OutBounce, Ease::InOutBounce}) {
        SCOPED_TRACE(EaseName(e));
        auto [lo, hi] = range(e);
        EXPECT_GE(lo, 0);
        EXPECT_LE(hi, 1);
    }
    // Curves without bounce or overshoot never go back.
    for (Ease e : {Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::InOutQuad, Ease::OutCubic,
                   Ease::InQuart, Ease::InOutQuart, Ease::InExpo, Ease::OutExpo, Ease::InOutExpo}) {
        SCOPED_TRACE(EaseName(e));
        for (int i = 1; i <= 100; ++i) EXPECT_GE(Evaluate(e, i / 100.0f), Evaluate(e, (i - 1) / 100.0f)) << i;
    }
}

// ---- tween fixture ----------------------------------------------------------------------

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tweens that other code left in the shared manager would distort the active counts.
        TweenManager::Main().Clear();
        Log::SetQuiet(true);
        Log::SetSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        // The test body's locals are gone by now, and tweens still running refer to them, so they
        // must be dropped before anything updates the manager again.
        TweenManager::Main().Clear();
        // The sink captured this fixture, which is destroyed right after TearDown.
        Log::SetSink(nullptr);
        Log::SetQuiet(false);
    }
    // Scaled and unscaled time advance alike, as at time scale 1. Tests that need them to differ
    // call Update themselves.
    static void Tick(float dt) { TweenManager::Main().Update(dt, dt); }
    // A linear float tween on `value`.
    TweenPtr Move(float& value, float end, float duration) {
        return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            ->SetEase(Ease::Linear);
    }
    // Paused tweens are counted too, and a sequence counts as one however many children it has.
    static size_t Active() { return TweenManager::Main().ActiveCount(); }

    std::vector<std::string> logs;
};

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float x = 0;
    auto t = Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f);
    EXPECT_EQ(t->GetEase(), Ease::OutQuad);
    Tick(0.5f);
    EXPECT_FLOAT_EQ(x, 0.75f);
}

// Plays a two-second linear move: 0.5 s is a quarter of the way, so 10 to 20 gives 12.5, and the
// next step reaches 2.25 s, past the end. The exact comparisons rely on inputs that are binary
// fractions. The tween refers to the local value, so it has to be complete before the function
// returns.
template <class T>
void ExpectPath(T start, T end, T atQuarter) {
    T value = start;
    auto t = Tweens::To([&] { return value; }, [&](T v) { value = v; }, end, 2.0f)->SetEase(Ease::Linear);
    EXPECT_EQ(value, start) << "nothing moves before the first Update";
    TweenManager::Main().Update(0.5f, 0.5f);
    EXPECT_EQ(value, atQuarter);
    EXPECT_FLOAT_EQ(t->Elapsed(), 0.5f);
    EXPECT_FLOAT_EQ(t->Duration(), 2.0f);
    TweenManager::Main().Update(1.75f, 1.75f);  // overshooting the end lands on it exactly
    EXPECT_EQ(value, end);
    EXPECT_TRUE(t->IsComplete());
}

TEST_F(TweenTest, ValueTypesFollowTheirPathAndLandOnTheEnd) {
    ExpectPath(10.0f, 20.0f, 12.5f);
    ExpectPath(Vector2(0, 0), Vector2(4, -8), Vector2(1, -2));
    ExpectPath(Vector3(1, 1, 1), Vector3(3, -1, 5), Vector3(1.5f, 0.5f, 2));
    ExpectPath(Color(0, 0, 0, 1), Color(1, 0.5f, 0.25f, 0), Color(0.25f, 0.125f, 0.0625f, 0.75f));
}

// Reaches the end in three ways, by playing out, by an even number of yoyo loops and by
// Kill(true), and expects the exact stored value each time. Only a direct write of the end or
// start value gives that.
TEST_F(TweenTest, LandsExactlyOnValuesThatDontSurviveALerp) {
    // 1.7 + (0.7 - 1.7) * 1 is not 0.7 in float.
    float x = 1.7f;
    Move(x, 0.7f, 0.3f);
    Vector2 v(1.7f, -2.3f);
    Tweens::To([&] { return v; }, [&](Vector2 n) { v = n; }, Vector2(0.7f, 0.9f), 0.3f)->SetLoops(2, LoopType::Yoyo);
    float killed = -2.3f;
    auto k = Move(killed, 5.1f, 1);
    Tick(0.1f);
    k->Kill(true);
    Tick(1);
    EXPECT_EQ(x, 0.7f);
    // The second yoyo loop runs backwards, so the tween finishes on its start value, not on the
    // end it was given.
    EXPECT_EQ(v, Vector2(1.7f, -2.3f));
    EXPECT_EQ(killed, 5.1f);
}

TEST_F(TweenTest, OnCompleteRunsOnceAndTheManagerLetsGo) {
    float x = 0;
    int completions = 0;
    auto t = Move(x, 1, 0.5f)->OnComplete([&] { ++completions; });
    EXPECT_EQ(Active(), 1u);
    EXPECT_TRUE(TweenManager::Main().HasActive());
    Tick(0.25f);
    EXPECT_EQ(completions, 0);
    Tick(0.25f);
    // One more step after the end, which would show a second completion.
    Tick(0.25f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(Active(), 0u);
    EXPECT_FALSE(TweenManager::Main().HasActive());
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    float x = 0;
    auto t = Move(x, 10, 1)->SetDelay(0.5f);
    Tick(0.25f);
    EXPECT_FALSE(t->HasStarted());
    // Elapsed leaves the delay out: 0.25 s have passed, but none of them belong to the move.
    EXPECT_EQ(t->Elapsed(), 0);
    // This change tells the two possible readings apart: a start of 0 taken at creation would give
    // 2.5 below instead of 7.
    x = 6;       // something else moved it during the delay
    Tick(0.5f);  // 0.25 s past the delay
    EXPECT_TRUE(t->HasStarted());
    EXPECT_FLOAT_EQ(x, 7);  // 6 -> 10, a quarter of the way
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        float after125, after2;
        bool completeAt2;
    };
    const Case cases[] = {
        {"restart x2", 2, LoopType::Restart, 0.25f, 1.0f, true},
        {"yoyo x2", 2, LoopType::Yoyo, 0.75f, 0.0f, true},
        {"incremental x3", 3, LoopType::Incremental, 1.25f, 2.0f, false},
        {"endless restart", -1, LoopType::Restart, 0.25f, 0.0f, false},  // third loop just began
        {"endless yoyo", -1, LoopType::Yoyo, 0.75f, 0.0f, false},
    };
    // Samples each case at 1.25 s and 2 s. A quarter into the second loop, restart is at 0.25,
    // yoyo is on its way back at 0.75, and incremental has added to the first loop's end, giving
    // 1.25. A moment exactly on a loop boundary belongs to the next loop, so endless restart reads
    // 0 at 2 s, while a tween on its last loop stays on its end.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float x = 0;
        int completions = 0;
        auto t = Move(x, 1, 1)->SetLoops(c.loops, c.type)->OnComplete([&] { ++completions; });
        Tick(1.25f);
        EXPECT_FLOAT_EQ(x, c.after125);
        Tick(0.75f);
        EXPECT_FLOAT_EQ(x, c.after2);
        EXPECT_EQ(t->IsComplete(), c.completeAt2);
        EXPECT_EQ(completions, c.completeAt2 ? 1 : 0);
        // The endless cases are still running and refer to this iteration's x, so they must go
        // before it does.
        TweenManager::Main().Clear();
    }
}

TEST_F(TweenTest, EndlessLoopsSurviveLongFramesAndOnlyCompleteWhenKilledWithComplete) {
    float x = 0;
    int completions = 0;
    auto t = Move(x, 1, 0.5f)->SetLoops(-1, LoopType::Yoyo)->OnComplete([&] { ++completions; });
    // Ten seconds are 20 whole loops of 0.5 s, so the long step below starts at the beginning of a
    // forward loop.
    for (int i = 0; i < 40; ++i) Tick(0.25f);
    Tick(1000.125f);  // 2000 whole loops plus a quarter of an even (forward) loop
    // The tolerance is wide because a float near 1000 resolves only about 0.00006 s, and any lost
    // time shows up in the position.
    EXPECT_NEAR(x, 0.25f, 1e-3f);
    EXPECT_TRUE(t->IsActive());
    // An endless tween has no last loop to land on, so completing it puts the value on the end of
    // a forward loop.
    t->Kill(true);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(t->IsComplete());
}

TEST_F(TweenTest, KillKeepsOrCompletes) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "Kill(true)" : "Kill(false)");
        float x = 0;
        int completions = 0, updates = 0;
        auto t = Move(x, 8, 1)->SetLoops(2)->OnComplete([&] { ++completions; })->OnUpdate([&] { ++updates; });
        Tick(0.25f);
        const int updatesBefore = updates;
        t->Kill(complete);
        EXPECT_FALSE(t->IsActive());
        EXPECT_EQ(t->IsComplete(), complete);
        // Kill(false) leaves the value where a quarter of the way to 8 put it, at 2. Kill(true)
        // lands on 8 because loops restart by default; two incremental loops would give 16 and two
        // yoyo loops 0.
        EXPECT_FLOAT_EQ(x, complete ? 8.0f : 2.0f);
        EXPECT_EQ(completions, complete ? 1 : 0);
        Tick(0.5f);
        t->Kill(true);  // dead tweens ignore further kills
        EXPECT_FLOAT_EQ(x, complete ? 8.0f : 2.0f);
        EXPECT_EQ(completions, complete ? 1 : 0);
        // Whether completing counts as one more update is left open; only a plain kill must not
        // report any.
        if (!complete) {
            EXPECT_EQ(updates, updatesBefore);
        }
    }
}

TEST_F(TweenTest, KillWithCompleteBeforeTheDelayEndsStillReadsTheStart) {
    float x = 3;
    auto t = Move(x, 5, 1)->SetDelay(1)->SetLoops(2, LoopType::Incremental);
    Tick(0.5f);
    // The start is normally read when the delay runs out, so Kill has to read the 3 itself before
    // it can add the step of 2 twice.
    t->Kill(true);
    EXPECT_FLOAT_EQ(x, 7);  // two increments of 3 -> 5
}

// Completing inside the factory call would be too early, because OnComplete is attached to the
// tween only after that call returns. A step of zero seconds is enough to finish it.
TEST_F(TweenTest, ZeroDurationCompletesOnTheNextUpdateNotBefore) {
    float x = 0;
    int completions = 0;
    Move(x, 4, 0)->OnComplete([&] { ++completions; });
    EXPECT_EQ(x, 0);
    EXPECT_EQ(completions, 0);
    Tick(0);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(completions, 1);
    Tick(1);
    EXPECT_EQ(completions, 1);

    float looped = 0;
    auto t = Move(looped, 1, 0)->SetLoops(3, LoopType::Incremental);
    Tick(0);  // all three loops at once
    EXPECT_EQ(looped, 3);
    EXPECT_TRUE(t->IsComplete());
}

TEST_F(TweenTest, UnscaledTimeAndPause) {
    float scaled = 0, unscaled = 0, paused = 0;
    Move(scaled, 1, 1);
    Move(unscaled, 1, 1)->SetUpdate(true);
    auto p = Move(paused, 1, 1);
    p->Pause();
    // The first argument is scaled time and the second unscaled time; SetUpdate(true) makes a
    // tween follow the second.
    TweenManager::Main().Update(0, 0.5f);  // the game's time scale is 0
    EXPECT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(Active(), 3u);
    // Time that passes during a pause is lost, not caught up: after Play the tween stands at 0.25,
    // not at the end.
    TweenManager::Main().Update(1, 1);
    p->Play();
    Tick(0.25f);
    EXPECT_FLOAT_EQ(paused, 0.25f);
}

// ActiveCount tells which tweens still exist, HasActive whether one of them can change something.
// A paused tween counts only for the first.
TEST_F(TweenTest, PausedTweensDontAskForRedraws) {
    float x = 0;
    auto t = Move(x, 1, 1);
    t->Pause();
    EXPECT_EQ(Active(), 1u);
    EXPECT_FALSE(TweenManager::Main().HasActive());
}

TEST_F(TweenTest, LinkedTweenDiesWithItsTokenWithoutCallbacks) {
    // The token represents the target's lifetime. The tween must watch it without owning it, or
    // the reset below would not end anything.
    auto token = std::make_shared<int>(0);
    float x = 0;
    int completions = 0, sets = 0;
    auto t = Tweens::To([&] { return x; },
                        [&](float v) {
                            x = v;
                            ++sets;
                        },
                        1.0f, 1.0f)
                 ->SetEase(Ease::Linear)
                 ->SetLink(token)
                 ->OnComplete([&] { ++completions; });
    Tick(0.25f);
    EXPECT_FLOAT_EQ(x, 0.25f);
    token.reset();  // the node is destroyed
    const int setsBefore = sets;
    Tick(0.25f);
    EXPECT_EQ(sets, setsBefore);
    EXPECT_FALSE(t->IsActive());
    EXPECT_FALSE(t->IsComplete());
    t->Kill(true);  // must not touch the dead target either
    EXPECT_EQ(sets, setsBefore);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Active(), 0u);
}

// No Update runs between the reset and the kill, so Kill has to check the link itself instead of
// relying on an earlier Update to have noticed.
TEST_F(TweenTest, LinkExpiredBeforeKillWithCompleteDoesNotTouchTheTarget) {
    auto token = std::make_shared<int>(0);
    float x = 0;
    int completions = 0;
    auto t = Move(x, 1, 1)->SetLink(token)->OnComplete([&] { ++completions; });
    token.reset();
    t->Kill(true);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(completions, 0);
}

// Tweens step in the order they were created, and changes made by callbacks count at once. In the
// first step a's OnUpdate kills b, then a completes and creates a new tween, which waits for the
// next Update. In the third step c reaches 1 and clears the manager before the newer tween gets
// its turn, so d stays at 0.25.
TEST_F(TweenTest, CallbacksMayKillAndCreateTweensDuringUpdate) {
    float a = 0, b = 0, c = 0, d = 0;
    TweenPtr tb, later;
    // tb is still empty here. The callback captures it by reference and first reads it during
    // Tick, after the assignment below.
    Move(a, 1, 0.5f)->OnUpdate([&] { tb->Kill(); })->OnComplete([&] {
        later = Move(d, 1, 1);
        EXPECT_EQ(Active(), 2u);  // c and the new one
    });
    tb = Move(b, 1, 1);
    Move(c, 1, 1)->OnUpdate([&] {
        if (c >= 1) TweenManager::Main().Clear();
    });
    Tick(0.5f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);  // killed by a's OnUpdate before its own step
    EXPECT_FALSE(tb->IsActive());
    EXPECT_FLOAT_EQ(c, 0.5f);
    ASSERT_TRUE(later);
    EXPECT_EQ(d, 0);  // created during Update: starts next frame
    Tick(0.25f);
    EXPECT_FLOAT_EQ(d, 0.25f);
    EXPECT_TRUE(later->IsActive());
    Tick(0.25f);  // c ends and clears everything, the newer tween before its step
    EXPECT_EQ(c, 1);
    EXPECT_FLOAT_EQ(d, 0.25f);
    EXPECT_FALSE(later->IsActive());
    EXPECT_EQ(Active(), 0u);
}

// The exception is caught around the single tween: it is logged once, its tween dies, and the next
// one still moves in the same Update.
TEST_F(TweenTest, ThrowingCallbackKillsOnlyItsOwnTween) {
    float bad = 0, good = 0;
    auto thrower = Move(bad, 1, 1)->OnUpdate([] { throw std::runtime_error("broken label"); });
    auto fine = Move(good, 1, 1);
    Tick(0.25f);
    EXPECT_FALSE(thrower->IsActive());
    EXPECT_FLOAT_EQ(good, 0.25f);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("broken label"), std::string::npos);
    Tick(0.25f);  // the manager isn't stuck in its update
    EXPECT_FLOAT_EQ(good, 0.5f);
    EXPECT_EQ(Active(), 1u);
}

TEST_F(TweenTest, KillingItselfFromOnUpdate) {
    float x = 0;
    TweenPtr self;
    int completions = 0;
    // self is captured by reference because it is assigned only after the whole chain has
    // returned; a copy would hold null.
    self = Move(x, 1, 1)->OnComplete([&] { ++completions; })->OnUpdate([&] {
        // The kill happens in the middle of the tween's own step. It must land on 1 and complete
        // once, and the interrupted step must not complete it again.
        if (x >= 0.5f) self->Kill(true);
    });
    Tick(0.25f);
    Tick(0.25f);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(completions, 1);
    // Gives up the test's handle, so the next Update has to manage without anyone outside keeping
    // the finished tween alive.
    self.reset();
    Tick(0.25f);
}

TEST_F(TweenTest, BadInputLogsAndFallsBackToSafeValues) {
    float x = 0;
    // Each bad value logs one line and is replaced: duration -1 becomes 0, delay -3 becomes 0, and
    // 0 loops become 1.
    auto negative = Move(x, 2, -1)->SetDelay(-3)->SetLoops(0);
    EXPECT_EQ(negative->Duration(), 0);
    EXPECT_EQ(negative->Delay(), 0);
    EXPECT_EQ(negative->Loops(), 1);
    EXPECT_EQ(logs.size(), 3u);

    auto noSetter = Tweens::To([] { return 1.0f; }, nullptr, 3.0f, 0.5f);
    auto punch = Tweens::Punch([] { return 1.0f; }, [&](float) {}, 1.0f, 0.5f, 0, 3.0f);
    // Three more lines: one for the missing setter, one for vibrato 0 and one for elasticity 3.
    EXPECT_EQ(logs.size(), 6u);

    // Both time steps are unusable and each logs a line, but the Update still runs, which is
    // enough for the zero-length tween to finish.
    TweenManager::Main().Update(NAN, -1);
    EXPECT_EQ(logs.size(), 8u);
    EXPECT_EQ(x, 2);  // the zero-length tween still completed
    Tick(1);
    EXPECT_TRUE(noSetter->IsComplete());
    EXPECT_TRUE(punch->IsComplete());
}

// ---- punch ----------------------------------------------------------------------------

TEST(PunchCurve, OscillatesVibratoTimesAndElasticityScalesTheSwingsBack) {
    struct Shape {
        int peaks = 0;
        float lowest = 0, highest = 0, lastPeak = 0;
    };
    // Samples the curve at 4000 points and counts a peak wherever it turns from rising to falling,
    // along with the extremes and the height of the last peak.
    auto shape = [](int vibrato, float elasticity) {
        Shape r;
        float prev = 0, prevSlope = 1;
        for (int i = 1; i <= 4000; ++i) {
            const float v = Tweens::PunchCurve(i / 4000.0f, vibrato, elasticity);
            if (prevSlope > 0 && v < prev) {  // a swing towards the punch just turned
                ++r.peaks;
                r.lastPeak = prev;
            }
            // Equal neighbours keep the last slope, so a flat top still counts as one peak, and a
            // flat stretch after a fall, as with elasticity 0, counts as none.
            if (v != prev) prevSlope = v - prev;
            r.lowest = std::min(r.lowest, v);
            r.highest = std::max(r.highest, v);
            prev = v;
        }
        return r;
    };
    struct Case {
        int vibrato;
        float elasticity;
    };
    for (const Case c : {Case{1, 1}, Case{3, 1}, Case{10, 0.5f}, Case{4, 0}}) {
        SCOPED_TRACE(testing::Message() << c.vibrato << " / " << c.elasticity);
        EXPECT_EQ(Tweens::PunchCurve(0, c.vibrato, c.elasticity), 0);
        EXPECT_EQ(Tweens::PunchCurve(1, c.vibrato, c.elasticity), 0);
        const Shape s = shape(c.vibrato, c.elasticity);
        const Shape full = shape(c.vibrato, 1);
        EXPECT_EQ(s.peaks, c.vibrato);
        // The swing dies down from the start, so the first peak stays below 1. More vibrato puts
        // it earlier and therefore higher: the bound is 0.5 for one swing and 0.95 for ten.
        EXPECT_GT(s.highest, 1 - 0.5f / static_cast<float>(c.vibrato));  // the kick nearly reaches the punch
        EXPECT_LT(s.highest, 1);
        // Elasticity scales only the swings to the other side, and in proportion: 0.5 halves the
        // deepest one and 0 removes it.
        EXPECT_NEAR(s.lowest, c.elasticity * full.lowest, 1e-6f);
        // With a single swing the last peak is also the highest, so there is no decay to compare.
        if (c.vibrato > 1) {
            EXPECT_LT(s.lastPeak, s.highest / 2);  // decays
        }
    }
    EXPECT_LT(shape(3, 1).lowest, -0.5f);
}

TEST_F(TweenTest, PunchMovesAwayAndEndsExactlyOnTheStart) {
    Vector2 pos(3.3f, -7.1f);
    auto t =
        Tweens::Punch([&] { return pos; }, [&](Vector2 v) { pos = v; }, Vector2(0, 20), 1.0f, 5, 0.5f)->SetDelay(0.1f);
    Tick(0.05f);
    pos = Vector2(1.5f, -2);  // the punch starts from the value at the end of the delay
    const Vector2 start = pos;
    Vector2 furthest = pos;
    float below = 0;
    // 0.05 s plus 54 steps of 0.02 s make 1.13 s, past the 0.1 s delay and the 1 s punch.
    for (int i = 0; i < 54; ++i) {
        Tick(0.02f);
        if ((pos - start).Length() > (furthest - start).Length()) furthest = pos;
        below = std::min(below, pos.y - start.y);
        // The punch has no x part, so x must hold still while y swings.
        EXPECT_FLOAT_EQ(pos.x, start.x);
    }
    Tick(0.02f);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_EQ(pos, start);
    // The samples can miss the very top of a swing, so 15 of the 20 units are enough.
    EXPECT_GT(furthest.y - start.y, 15);
    EXPECT_LT(below, -1);  // elasticity 0.5 swings back past the start
}

TEST_F(TweenTest, PunchWithoutElasticityStaysOnThePunchSide) {
    float x = 2;
    Tweens::Punch([&] { return x; }, [&](float v) { x = v; }, -1.0f, 1.0f, 6, 0);
    float highest = 2, lowest = 2;
    for (int i = 0; i < 64; ++i) {
        // 1/64 is exact in binary, so 64 steps add up to exactly the one-second duration.
        Tick(1 / 64.0f);
        highest = std::max(highest, x);
        lowest = std::min(lowest, x);
    }
    EXPECT_EQ(x, 2);
    // The punch is negative, so its own side lies below 2, and no sample may come out above the
    // start.
    EXPECT_EQ(highest, 2);
    EXPECT_LT(lowest, 1.3f);
}

// ---- sequences ---------------------------------------------------------------------

class SequenceTest : public TweenTest {
protected:
    // A linear tween that notes its own start and end in the event list.
    TweenPtr Step(const char* name, float& value, float end, float duration) {
        // Only the pointer to the name is captured, so pass string literals or text that outlives
        // the tween.
        return Move(value, end, duration)->OnComplete([this, name] { events.push_back(std::string(name) + " done"); });
    }
    std::function<void()> Note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
    std::vector<std::string> events;
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceItemsOnTheTimeline) {
    float a = 0, b = 0, c = 0, d = 0;
    // Append starts at the end of the timeline, Join at the start of the item appended last, and
    // Insert at a given time without moving its neighbours. PrependInterval comes last and shifts
    // everything already placed, so the insert at 0.25 plays from 0.75. The total is 0.5 + 1 + 0.5
    // + 1 = 3 s.
    auto seq = Tweens::NewSequence()
                   ->Append(Move(a, 1, 1))            // 0.5 .. 1.5 after the prepend below
                   ->Join(Move(b, 1, 0.5f))           // 0.5 .. 1.0
                   ->AppendInterval(0.5f)             // 1.5 .. 2.0
                   ->Append(Move(c, 1, 1))            // 2.0 .. 3.0
                   ->Insert(0.25f, Move(d, 1, 0.5f))  // 0.75 .. 1.25
                   ->PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(seq->Duration(), 3.0f);
    EXPECT_EQ(Active(), 1u);  // children are the sequence's

    struct Expect {
        float at, a, b, c, d;
    };
    const Expect path[] = {
        {0.25f, 0, 0, 0, 0},     {0.75f, 0.25f, 0.5f, 0, 0}, {1.0f, 0.5f, 1, 0, 0.5f},
        {1.25f, 0.75f, 1, 0, 1}, {1.75f, 1, 1, 0, 1},        {2.5f, 1, 1, 0.5f, 1},
    };
    float now = 0;
    for (const auto& e : path) {
        // The table holds absolute times, so each step is the difference to the row before. At
        // 0.75 both a and b have played 0.25 s, which is a quarter of a and half of b, while d is
        // only just starting.
        Tick(e.at - now);
        now = e.at;
        SCOPED_TRACE(now);
        EXPECT_FLOAT_EQ(a, e.a);
        EXPECT_FLOAT_EQ(b, e.b);
        EXPECT_FLOAT_EQ(c, e.c);
        EXPECT_FLOAT_EQ(d, e.d);
    }
    Tick(0.5f);
    EXPECT_TRUE(seq->IsComplete());
    EXPECT_EQ(c, 1);
}

TEST_F(SequenceTest, ChildrenDontPlayOnTheirOwnAndEndWithTheSequence) {
    float a = 0;
    auto child = Move(a, 1, 1);
    auto seq = Tweens::NewSequence()->SetDelay(1)->Append(child);
    Tick(0.5f);
    EXPECT_EQ(a, 0);  // the sequence is still in its delay
    // A child counts as active while it waits for its turn, although the manager counts only the
    // sequence.
    EXPECT_TRUE(child->IsActive());
    EXPECT_EQ(Active(), 1u);
    Tick(1.5f);
    EXPECT_TRUE(seq->IsComplete());
    EXPECT_TRUE(child->IsComplete());
    EXPECT_EQ(a, 1);
}

// A single step of 100 s has to give the same events as many small ones. Items play by their place
// on the timeline, not by the order of the calls, so the callback inserted at 0.5 comes before A's
// end although it was added after B.
TEST_F(SequenceTest, OneHugeStepPlaysEverythingInTimeOrder) {
    float x = 0;
    float seenByCallback = -1;
    auto seq = Tweens::NewSequence()
                   ->AppendCallback(Note("start"))
                   ->Append(Step("A", x, 10, 1))
                   ->AppendCallback([&] {
                       // A ends, this callback runs and B begins, all at time 1. It must see A's
                       // final 10, and B must read its start only afterwards.
                       seenByCallback = x;
                       events.push_back("between");
                   })
                   ->Append(Step("B", x, 20, 1))  // reads 10 as its start
                   ->InsertCallback(1.5f, Note("middle of B"))
                   ->InsertCallback(0.5f, Note("middle of A"))
                   ->AppendCallback(Note("end"))
                   ->OnComplete(Note("sequence done"));
    float seenByOnUpdate = -1;
    // OnUpdate runs after the whole step has been applied, so it sees 20 and no value in between.
    seq->OnUpdate([&] { seenByOnUpdate = x; });
    Tick(100);
    const std::vector<std::string> expected = {"start",       "middle of A", "A done", "between",
                                               "middle of B", "B done",      "end",    "sequence done"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(seenByCallback, 10);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(seenByOnUpdate, 20);
}

TEST_F(SequenceTest, ChildStartValueIsReadWhenTheTimelineReachesIt) {
    // B starts from A's end value, not from 0, whatever order they were added in.
    for (bool laterFirst : {false, true}) {
        SCOPED_TRACE(laterFirst);
        float x = 0;
        auto seq = Tweens::NewSequence();
        if (laterFirst)
            seq->Insert(1, Move(x, 20, 1))->Insert(0, Move(x, 10, 1));
        else
            seq->Append(Move(x, 10, 1))->Append(Move(x, 20, 1));
        Tick(1.25f);
        // A quarter of the way from 10 to 20 is 12.5. Had the second move read its start of 0 when
        // it was added, the result would be 5.
        EXPECT_FLOAT_EQ(x, 12.5f);
    }
}

TEST_F(SequenceTest, CallbacksFireOncePerLoop) {
    float x = 0;
    auto seq = Tweens::NewSequence()
                   ->AppendCallback(Note("0"))
                   ->Append(Move(x, 1, 1))
                   ->InsertCallback(0.5f, Note("0.5"))
                   ->AppendCallback(Note("1"))
                   ->SetLoops(3)
                   ->OnComplete(Note("done"));
    // At 1 s and 2 s the last callback of one loop and the first of the next fall into the same
    // step; both must fire, in that order.
    for (int i = 0; i < 12; ++i) Tick(0.25f);  // exactly on every boundary
    Tick(0.25f);
    const std::vector<std::string> once = {"0", "0.5", "1"};
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), once.begin(), once.end());
    expected.push_back("done");
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(seq->IsComplete());
}

TEST_F(SequenceTest, LoopsRestartOrReverseTheChildren) {
    struct Sample {
        float x, y;
    };
    struct Case {
        const char* name;
        LoopType type;
        Sample at[3];
        std::vector<std::string> events;
    };
    // A: x 0 -> 10 over 0..1, B: y 0 -> 20 over 1..2, a callback at 0; sampled at
    // 2.25, 3.25 and 4.25 seconds.
    const Case cases[] = {
        {"restart", LoopType::Restart, {{2.5f, 0}, {10, 5}, {2.5f, 0}}, {"cb", "A done", "cb", "A done", "cb"}},
        // The backward pass fires the callback at 0 when it arrives there, the next
        // forward pass fires it again: once per loop.
        {"yoyo", LoopType::Yoyo, {{10, 15}, {7.5f, 0}, {2.5f, 0}}, {"cb", "A done", "cb", "cb"}},
    };
    // Restart puts the children back to their start values: at 2.25 s y is 0 again although the
    // first loop left it at 20. Yoyo runs the timeline backwards instead: 2.25 s is position 1.75,
    // so y is 15, and 3.25 s is position 0.75, so x is 7.5. Passing A backwards does not complete
    // it again, so its event appears once.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        float x = 0, y = 0;
        Tweens::NewSequence()
            ->AppendCallback(Note("cb"))
            ->Append(Step("A", x, 10, 1))
            ->Append(Move(y, 20, 1))
            ->SetLoops(-1, c.type);
        Tick(2.25f);
        for (int i = 0; i < 3; ++i) {
            if (i > 0) Tick(1);
            EXPECT_FLOAT_EQ(x, c.at[i].x) << i;
            EXPECT_FLOAT_EQ(y, c.at[i].y) << i;
        }
        EXPECT_EQ(events, c.events);
        TweenManager::Main().Clear();
    }
}

TEST_F(SequenceTest, KillStopsOrFinishesTheWholeTimeline) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        events.clear();
        float x = 0, y = 0;
        auto a = Step("A", x, 1, 1);
        auto b = Step("B", y, 1, 1);
        auto seq = Tweens::NewSequence()->Append(a)->AppendCallback(Note("cb"))->Append(b)->OnComplete(Note("done"));
        Tick(0.5f);
        // Completing plays the rest of the timeline in order with its callbacks. A plain kill
        // leaves x at 0.5, never starts the second child and fires nothing.
        seq->Kill(complete);
        EXPECT_FALSE(a->IsActive());
        EXPECT_FALSE(b->IsActive());
        EXPECT_EQ(b->IsComplete(), complete);
        Tick(1);
        if (complete) {
            EXPECT_EQ(events, (std::vector<std::string>{"A done", "cb", "B done", "done"}));
            EXPECT_EQ(y, 1);
        } else {
            EXPECT_TRUE(events.empty());
            EXPECT_FLOAT_EQ(x, 0.5f);
            EXPECT_EQ(y, 0);
        }
    }
}

// A child whose link has expired is neither completed nor waited for: its setter is not called
// again, while the joined move and the sequence's own completion go on as planned.
TEST_F(SequenceTest, ChildDiesWithItsLinkAndTheSequenceGoesOn) {
    auto token = std::make_shared<int>(0);
    float x = 0, y = 0;
    int sets = 0;
    auto linked = Tweens::To([&] { return x; },
                             [&](float v) {
                                 x = v;
                                 ++sets;
                             },
                             1.0f, 1.0f)
                      ->SetLink(token);
    auto seq = Tweens::NewSequence()->Append(linked)->Join(Move(y, 1, 2))->OnComplete(Note("done"));
    Tick(0.5f);
    token.reset();
    const int setsBefore = sets;
    Tick(2);
    EXPECT_EQ(sets, setsBefore);
    EXPECT_FALSE(linked->IsActive());
    EXPECT_FALSE(linked->IsComplete());
    EXPECT_EQ(y, 1);
    EXPECT_EQ(events, std::vector<std::string>{"done"});
}

TEST_F(SequenceTest, LinkedSequenceDiesWithItsToken) {
    auto token = std::make_shared<int>(0);
    float x = 0;
    // The child has no link of its own. It dies because the sequence that owns it does, and x
    // stays where the last step left it.
    auto child = Move(x, 1, 1);
    auto seq = Tweens::NewSequence()->Append(child)->AppendCallback(Note("cb"))->SetLink(token);
    Tick(0.5f);
    token.reset();
    Tick(1);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(child->IsActive());
}

// The outer sequence cannot play the inner one in one go up to 5 s: its tween, done at 1.0, would
// then be reported before the outer callback at 0.75. The two timelines have to be interleaved.
TEST_F(SequenceTest, NestedSequenceKeepsTimeOrderInOneStep) {
    float x = 0;
    auto inner = Tweens::NewSequence()
                     ->AppendInterval(0.5f)
                     ->AppendCallback(Note("inner 0.5"))
                     ->Append(Step("inner tween", x, 1, 0.5f));
    Tweens::NewSequence()
        ->Append(inner)
        ->InsertCallback(0.75f, Note("outer 0.75"))
        ->InsertCallback(0.25f, Note("outer 0.25"))
        ->AppendCallback(Note("outer end"));
    Tick(5);
    EXPECT_EQ(events,
              (std::vector<std::string>{"outer 0.25", "inner 0.5", "outer 0.75", "inner tween done", "outer end"}));
    EXPECT_EQ(x, 1);
}

// Children placed at odd offsets, whose end time does not come back exactly when the
// offset is taken off again in float, still complete.
TEST_F(SequenceTest, DelayedChildrenAtOddOffsetsAllComplete) {
    constexpr int kChildren = 40;
    // Full size from the start: the tweens hold references to the elements, which would dangle if
    // the vector grew.
    std::vector<float> values(kChildren, 0);
    int completed = 0;
    auto main = Tweens::NewSequence();
    for (int i = 0; i < kChildren; ++i) {
        auto child = Tweens::NewSequence()
                         ->Append(Move(values[static_cast<size_t>(i)], 1, 0.05f))
                         ->Append(Move(values[static_cast<size_t>(i)], 2, 0.3f));
        child->OnComplete([&completed] { ++completed; });
        child->SetDelay(0.02f + 0.12f * static_cast<float>(i));
        main->Join(child);
    }
    bool mainDone = false;
    main->OnComplete([&mainDone] { mainDone = true; });
    // The last child waits 0.02 + 0.12 * 39 = 4.7 s and plays for 0.35 s, so it ends near 5.05 s,
    // inside these six seconds.
    for (int frame = 0; frame < 60 * 6; ++frame) Tick(1.0f / 60);
    EXPECT_EQ(completed, kChildren);
    EXPECT_TRUE(mainDone);
    for (float v : values) EXPECT_EQ(v, 2);
}

TEST_F(SequenceTest, CallbackMayKillTheSequenceOrASibling) {
    float x = 0, y = 0;
    auto sibling = Move(y, 1, 1);
    SequencePtr seq;
    seq = Tweens::NewSequence()
              ->Append(Move(x, 1, 1))
              ->AppendCallback([&] {
                  sibling->Kill();
                  events.push_back("cb");
              })
              ->Append(sibling)
              ->AppendCallback([&] { seq->Kill(); })
              ->AppendCallback(Note("never"));
    // One step reaches everything. The sibling is killed before its turn and never writes y. Then
    // the sequence kills itself, and the last callback must stay silent although it is due at the
    // same moment.
    Tick(10);
    EXPECT_EQ(events, std::vector<std::string>{"cb"});
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(seq->IsActive());
    EXPECT_FALSE(seq->IsComplete());
}

TEST_F(SequenceTest, EmptySequenceCompletesOnTheNextUpdate) {
    auto seq = Tweens::NewSequence()->AppendCallback(Note("at 0"))->OnComplete(Note("done"));
    // The callback sits at time 0 but does not fire while the sequence is being built; it waits
    // for the first Update, even one of zero seconds.
    EXPECT_TRUE(events.empty());
    Tick(0);
    EXPECT_EQ(events, (std::vector<std::string>{"at 0", "done"}));
}

TEST_F(SequenceTest, InvalidEditsLogAndChangeNothing) {
    float x = 0, y = 0;
    auto started = Move(y, 1, 1);
    // One step is needed so that this tween counts as started, which makes the sequence refuse it.
    Tick(0.1f);
    auto seq = Tweens::NewSequence()->Append(Move(x, 1, 1));
    const size_t logsBefore = logs.size();
    // Null, the sequence itself and a tween that already plays are refused, and the chain goes on
    // after each of them. The time -1 is only clamped, so that item is added and the count becomes
    // 2.
    seq->Append(nullptr)->Append(seq)->Append(started)->Insert(-1, Move(x, 2, 0));
    EXPECT_EQ(logs.size(), logsBefore + 4);  // three refusals, one clamped time
    EXPECT_EQ(seq->ItemCount(), 2u);
    Tick(0.5f);
    seq->AppendCallback(Note("late"));  // the sequence already plays
    EXPECT_EQ(seq->ItemCount(), 2u);
    EXPECT_EQ(logs.size(), logsBefore + 5);
    EXPECT_TRUE(started->IsActive());  // refused tweens keep playing on their own
}

}  // namespace

// The window sleeps through what these say: a wrong figure freezes an animation (too
// long) or wakes the game for nothing (too short).
TEST_F(SequenceTest, QuietSecondsCoverDelaysIntervalsCallbacksAndLoopEnds) {
    float x = 0, a = 0;
    auto delayed = Move(x, 1, 1)->SetDelay(2);
    Tick(0.5f);
    // The delay is 2 s and 0.5 s have passed, so nothing can change for 1.5 s. The manager
    // converts this to real time by dividing by the time scale: 1.5 / 0.5 = 3.
    EXPECT_FLOAT_EQ(delayed->QuietSeconds(), 1.5f);
    EXPECT_DOUBLE_EQ(TweenManager::Main().QuietSeconds(1), 1.5);
    EXPECT_DOUBLE_EQ(TweenManager::Main().QuietSeconds(0.5f), 3.0) << "slow time stretches the wait";
    delayed->SetUpdate(true);
    EXPECT_DOUBLE_EQ(TweenManager::Main().QuietSeconds(0), 1.5) << "unscaled tweens ignore the time scale";
    // Removes it from the manager, whose answer at the end must depend on the sequence alone.
    delayed->Kill();

    // A punch, then ten quiet seconds, forever: quiet only between the punches.
    bool rang = false;
    // The loop is laid out as the move from 0 to 0.5, a gap, the callback at 2.5 and a gap up to
    // the loop end at 10.5.
    auto seq = Tweens::NewSequence()
                   ->Append(Move(a, 1, 0.5f))
                   ->AppendInterval(2)
                   ->AppendCallback([&rang] { rang = true; })
                   ->AppendInterval(8)
                   ->SetLoops(-1);
    Tick(0.25f);
    EXPECT_FLOAT_EQ(seq->QuietSeconds(), 0) << "the punch plays";
    Tick(0.75f);  // 1.0: in the first interval, the callback at 2.5
    // The callback ends the quiet time even though no value moves there: 2.5 - 1.0 = 1.5.
    EXPECT_NEAR(seq->QuietSeconds(), 1.5f, 1e-5f);
    Tick(2);  // 3.0: past the callback, the loop ends at 10.5
    EXPECT_TRUE(rang);
    // With no callback left, the loop end is the next event, because the move starts over there:
    // 10.5 - 3.0 = 7.5.
    EXPECT_NEAR(seq->QuietSeconds(), 7.5f, 1e-5f);
    Tick(7.6f);  // 10.6: the next punch plays
    EXPECT_FLOAT_EQ(seq->QuietSeconds(), 0);
    EXPECT_DOUBLE_EQ(TweenManager::Main().QuietSeconds(1), 0);
    seq->Pause();
    EXPECT_TRUE(std::isinf(TweenManager::Main().QuietSeconds(1))) << "a paused tween never changes anything";
}
