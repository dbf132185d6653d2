/*
 * Checks the scene tree, from child order and path lookup to layout and component lifecycle.
 * Layout tests place nodes and compare world positions and rectangles with values worked out by
 * hand. Most lifecycle tests attach a component that appends its tagged callbacks to one shared
 * list, drive the scene with Step and compare the list with the expected order. The list outlives
 * a single test, so it is cleared before each one.
 */
#include "engine/scene/scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/clock.h"
#include "engine/scene/component.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

// Logs each callback as tag.callback, so calls from several nodes can be told apart in one
// sequence.
struct Recorder : Component {
    std::string tag;
    explicit Recorder(std::string t) : tag(std::move(t)) {}
    void Awake() override { g_calls.push_back(tag + ".awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".enable"); }
    void Start() override { g_calls.push_back(tag + ".start"); }
    void Update(float) override { g_calls.push_back(tag + ".update"); }
    void OnDisable() override { g_calls.push_back(tag + ".disable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".destroy"); }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Scene scene;
};

}  // namespace

TEST_F(SceneTest, ChildrenKeepOrderAndMoveToLast) {
    Node* root = scene.Root();
    Node* a = root->AddChild("a");
    Node* b = root->AddChild("b");
    Node* c = root->AddChild("c");
    EXPECT_EQ(root->Child(2), c);
    // The order goes from a, b, c to b, c, a here, and then to c, b, a once c is moved to the
    // front.
    a->SetAsLastSibling();
    EXPECT_EQ(root->Child(0), b);
    EXPECT_EQ(root->Child(2), a);
    EXPECT_EQ(a->SiblingIndex(), 2);
    c->SetAsFirstSibling();
    EXPECT_EQ(root->Child(0), c);
}

TEST_F(SceneTest, FindByPathWithIndexes) {
    Node* panel = scene.Root()->AddChild("Panel");
    panel->AddChild("Tile");
    Node* second = panel->AddChild("Tile");
    Node* label = second->AddChild("Label");
    // An inactive node must still be found by path.
    second->SetActive(false);
    EXPECT_EQ(scene.Find("Panel/Tile[1]/Label"), label);
    EXPECT_EQ(scene.Find("Panel/Tile[0]"), panel->Child(0));
    EXPECT_EQ(scene.Find("Panel/Tile"), panel->Child(0));
    EXPECT_EQ(scene.Find("Panel/Tile[2]"), nullptr);
    EXPECT_EQ(scene.Find("Panel/Nope"), nullptr);
    EXPECT_EQ(scene.Find("Panel/Tile[x]"), nullptr);
    // Path leaves out the index, so it does not lead back to this node: Panel/Tile means the first
    // tile, which has no label.
    EXPECT_EQ(label->Path(), "Panel/Tile/Label");
}

TEST_F(SceneTest, ActiveInHierarchyFollowsParents) {
    Node* a = scene.Root()->AddChild("a");
    Node* b = a->AddChild("b");
    a->SetActive(false);
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_FALSE(b->ActiveInHierarchy());
    // Each node keeps its own flag apart from its parents' state, so turning a back on does not
    // bring b back.
    b->SetActive(false);
    a->SetActive(true);
    EXPECT_FALSE(b->ActiveInHierarchy());
    b->SetActive(true);
    EXPECT_TRUE(b->ActiveInHierarchy());
    // Moving under an inactive parent deactivates in the hierarchy.
    Node* off = scene.Root()->AddChild("off");
    off->SetActive(false);
    b->SetParent(off);
    EXPECT_FALSE(b->ActiveInHierarchy());
}

TEST_F(SceneTest, WorldRectThroughNestedParents) {
    // Root spans 0..800 x 0..1280.
    Node* panel = scene.Root()->AddChild("panel");
    panel->Place({0, 100}, {400, 200});  // centred, raised by 100
    // The root's centre is (400, 640), and raising by 100 gives y 740. Half the size taken off,
    // 200 and 100, gives the rectangle's corner at (200, 640).
    EXPECT_EQ(panel->WorldPosition(), Vector2(400, 740));
    EXPECT_EQ(panel->WorldRect(), (Rect{200, 640, 400, 200}));

    Node* corner = panel->AddChild("corner");
    corner->SetAnchors({1, 1}, {1, 1});  // top-right corner of the panel
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({50, 20});
    corner->SetAnchoredPosition({-10, -5});
    // The panel's top-right corner is (600, 840). The offset puts the pivot at (590, 835), and as
    // the pivot is the node's own top-right corner, the full size comes off: (540, 815).
    EXPECT_EQ(corner->WorldRect(), (Rect{540, 815, 50, 20}));

    Node* fill = panel->AddChild("fill");
    fill->Stretch();
    EXPECT_EQ(fill->Size(), Vector2(400, 200));
    EXPECT_EQ(fill->WorldRect(), panel->WorldRect());

    panel->SetLocalScale({2, 2, 1});
    // Scaling works about the panel's pivot at (400, 740), so 400 x 200 becomes 800 x 400 starting
    // at (0, 540). The corner's pivot lies (190, 95) from that point, and this distance doubles
    // too.
    EXPECT_EQ(fill->WorldRect(), (Rect{0, 540, 800, 400}));
    EXPECT_EQ(corner->WorldPosition(), Vector2(400 + 2 * 190, 740 + 2 * 95));
}

TEST_F(SceneTest, RotationAndWorldPositionRoundTrip) {
    Node* spin = scene.Root()->AddChild("spin");
    spin->Place({0, 0}, {100, 40});
    spin->SetRotationZ(90);
    Node* tip = spin->AddChild("tip");
    tip->Place({50, 0}, {10, 10});
    Vector2 p = tip->WorldPosition();
    EXPECT_NEAR(p.x, 400, 1e-3);
    // A quarter turn carries the local offset (50, 0) to (0, 50), so the tip lies 50 above the
    // root's centre at 640.
    EXPECT_NEAR(p.y, 690, 1e-3);
    Rect r = spin->WorldRect();
    EXPECT_NEAR(r.width, 40, 1e-3);
    EXPECT_NEAR(r.height, 100, 1e-3);
    // The turned node reaches 50 up and down but only 20 to each side, so a point 45 above the
    // centre is inside and one 40 to the right is outside.
    EXPECT_TRUE(spin->ContainsWorldPoint({400, 685}));
    EXPECT_FALSE(spin->ContainsWorldPoint({440, 640}));

    // The parent is still turned, so the world position has to be converted back into its rotated
    // space to read the same afterwards.
    tip->SetWorldPosition({123, 456});
    EXPECT_NEAR(tip->WorldPosition().x, 123, 1e-3);
    EXPECT_NEAR(tip->WorldPosition().y, 456, 1e-3);
}

TEST_F(SceneTest, LifecycleOrderOnActiveNode) {
    Node* n = scene.Root()->AddChild("n");
    n->AddComponent<Recorder>("r");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.awake", "r.enable"}));
    scene.Step(0.016f);
    scene.Step(0.016f);
    n->SetActive(false);
    n->SetActive(true);
    scene.Step(0.016f);
    n->Destroy();
    // Start comes once, in the first step; enabling the node again does not repeat it. Destroy
    // outside a step takes effect at once, as no further step runs before this check.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.awake", "r.enable", "r.start", "r.update", "r.update", "r.disable",
                                                 "r.enable", "r.update", "r.disable", "r.destroy"}));
}

TEST(SceneEnd, TheSceneGoingAwayDisablesWhatIsEnabledThenDestroys) {
    g_calls.clear();
    {
        Scene scene;
        scene.Root()->AddChild("on")->AddComponent<Recorder>("on");
        Node* off = scene.Root()->AddChild("off");
        off->AddComponent<Recorder>("off");
        off->SetActive(false);
        // Drops the setup calls, so the list holds only what the scene's destructor causes at the
        // end of this block.
        g_calls.clear();
    }
    // The inactive one was already disabled; it is only destroyed.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"on.disable", "on.destroy", "off.destroy"}));
}

TEST_F(SceneTest, AwakeWaitsForFirstActivation) {
    Node* parent = scene.Root()->AddChild("p");
    parent->SetActive(false);
    Node* child = parent->AddChild("c");
    child->AddComponent<Recorder>("c");
    parent->AddComponent<Recorder>("p");
    scene.Step(0.016f);
    EXPECT_TRUE(g_calls.empty());
    parent->SetActive(true);
    // The child's component was added first, yet the parent's wakes first: the order follows the
    // tree and not the time of adding.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.awake", "p.enable", "c.awake", "c.enable"}));
    g_calls.clear();
    scene.Step(0.016f);
    // Both starts come before either update, so an update can rely on every component in this
    // batch having started.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.start", "c.start", "p.update", "c.update"}));
}

TEST_F(SceneTest, DisabledComponentGetsNoUpdateAndNeverAwokenNoDestroy) {
    Node* n = scene.Root()->AddChild("n");
    auto* r = n->AddComponent<Recorder>("r");
    r->SetEnabled(false);
    scene.Step(0.016f);
    // Awake and enable ran inside AddComponent. Start waits for a step, and the component was
    // disabled before one came.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.awake", "r.enable", "r.disable"}));

    g_calls.clear();
    Node* off = scene.Root()->AddChild("off");
    off->SetActive(false);
    off->AddComponent<Recorder>("o");
    off->Destroy();
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(SceneTest, DestroyDuringUpdateIsSafeAndDeferred) {
    struct Killer : Component {
        Node* victim = nullptr;
        void Update(float) override {
            if (victim) {
                victim->Destroy();
                // The victim is freed after this step, so the pointer is dropped to keep a later
                // update from touching it.
                victim = nullptr;
            }
        }
    };
    Node* a = scene.Root()->AddChild("a");
    Node* b = scene.Root()->AddChild("b");
    b->AddComponent<Recorder>("b");
    a->AddComponent<Killer>()->victim = b;
    // Taken while b is alive, because b itself must not be used after the step; the expired token
    // shows that the node is gone.
    auto token = b->LifeToken();
    scene.Step(0.016f);  // b started in the Start pass, then a kills it before b's update
    EXPECT_TRUE(token.expired());
    EXPECT_EQ(scene.Root()->ChildCount(), 1u);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.awake", "b.enable", "b.start", "b.disable", "b.destroy"}));
}

TEST_F(SceneTest, ExceptionInUpdateDoesNotStopTheFrame) {
    struct Thrower : Component {
        void Update(float) override { throw std::runtime_error("boom"); }
    };
    scene.Root()->AddChild("t")->AddComponent<Thrower>();
    // Added after the throwing node so that its update comes later in the same frame; its call
    // being last shows that the pass went on.
    scene.Root()->AddChild("r")->AddComponent<Recorder>("r");
    EXPECT_NO_THROW(scene.Step(0.016f));
    EXPECT_EQ(g_calls.back(), "r.update");
}
