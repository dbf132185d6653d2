/*
 * Drives TransitionManager and Transitionable in a bare scene, without starting the game. The
 * fixture hangs the manager and two views under the root, and time passes only when a test steps
 * the scene, so positions can be checked before, during and after a slide. Callbacks append to one
 * shared list, which shows both that they ran and in which order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/clock.h"
#include "engine/scene/scene.h"
#include "engine/task/scheduler.h"
#include "engine/tween/tween_manager.h"
#include "game/ui/transition_manager.h"

using namespace game;

namespace {

class TransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = scene.Root()->AddChild("Transitions")->AddComponent<TransitionManager>();
        for (const char* name : {"A", "B"}) {
            engine::Node* n = scene.Root()->AddChild(name);
            n->Stretch();
            views.push_back(n->AddComponent<Transitionable>());
        }
    }
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) scene.Step(dt);
    }
    // The callback captures the fixture and the bare pointer, so `what` must outlive it; the
    // string literals passed here do.
    std::function<void()> Note(const char* what) {
        return [this, what] { calls.emplace_back(what); };
    }
    engine::Scene scene;
    TransitionManager* manager = nullptr;
    std::vector<Transitionable*> views;
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(TransitionTest, EachTypeSlidesFromItsStartToItsEnd) {
    struct Case {
        TransitionType type;
        float from, to;
    };
    const Case cases[] = {
        {TransitionType::RIGHT_TO_CENTER, 800, 0},
        {TransitionType::CENTER_TO_LEFT, 0, -800},
        {TransitionType::LEFT_TO_CENTER, -800, 0},
        {TransitionType::CENTER_TO_RIGHT, 0, 800},
    };
    engine::Node* node = views[0]->GetNode();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // An odd starting position, so the next check proves that the slide sets its own start and
        // brings y to 0, instead of moving on from wherever the view was.
        node->SetAnchoredPosition({123, 45});
        manager->Transition(views[0], c.type, 0.25f);
        // No frame has been stepped yet: Transition itself puts the view at its start.
        EXPECT_EQ(node->AnchoredPosition(), engine::Vector2(c.from, 0));
        Frames(2);  // 0.1 s: on the way
        float x = node->AnchoredPosition().x;
        EXPECT_TRUE(c.from < c.to ? (x > c.from && x < c.to) : (x < c.from && x > c.to)) << x;
        // Six frames of 0.05 s make 0.3 s, past the 0.25 s duration, so the view must be exactly
        // at its end before the next case reuses the node.
        Frames(4);
        EXPECT_EQ(node->AnchoredPosition(), engine::Vector2(c.to, 0));
        EXPECT_TRUE(node->ActiveSelf());  // a view that slid out stays active
    }
}

TEST_F(TransitionTest, ZeroDurationJumpsAndCallsBothCallbacksStartFirst) {
    engine::Node* node = views[0]->GetNode();
    manager->Transition(views[0], TransitionType::CENTER_TO_LEFT, 0, Note("start"), Note("complete"));
    Frames(1);
    EXPECT_EQ(node->AnchoredPosition().x, -800);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete"}));
}

TEST_F(TransitionTest, InactiveViewIsActivatedWithoutMovingInTheChildList) {
    engine::Node* node = views[0]->GetNode();
    node->SetActive(false);
    // Taken while the view is inactive, to show that activation by a transition keeps the sibling
    // order, unlike Show(), which moves the view to the end.
    int index = node->SiblingIndex();
    manager->Transition(views[0], TransitionType::RIGHT_TO_CENTER, 0.25f);
    EXPECT_TRUE(node->ActiveInHierarchy());
    EXPECT_EQ(node->SiblingIndex(), index);
}

TEST_F(TransitionTest, UnknownTypeOnlyRunsTheCallbacks) {
    engine::Node* node = views[0]->GetNode();
    node->SetAnchoredPosition({10, 20});
    // 7 matches none of the four types tested above; the position must stay as set, yet code
    // waiting for the callbacks still gets them.
    manager->Transition(views[0], static_cast<TransitionType>(7), 0.25f, Note("start"), Note("complete"));
    Frames(2);
    EXPECT_EQ(node->AnchoredPosition(), engine::Vector2(10, 20));
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete"}));
}

TEST_F(TransitionTest, ShowPutsTheViewOnTopAndActivatesItHideDeactivates) {
    engine::Node* a = views[0]->GetNode();
    a->SetActive(false);
    views[0]->Show();
    EXPECT_TRUE(a->ActiveSelf());
    // The last child of the root has index ChildCount() - 1.
    EXPECT_EQ(a->SiblingIndex(), static_cast<int>(scene.Root()->ChildCount()) - 1);
    views[0]->Hide();
    EXPECT_FALSE(a->ActiveSelf());
}
