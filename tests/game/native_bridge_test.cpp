// The native bridge: the calls the Android plug-in receives, the more-apps link rule,
// and the desktop's in-game stand-ins for web pages, alerts, sharing and mail.
#include "game/services/native_bridge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/settings.h"
#include "engine/platform/system.h"
#include "engine/ui/input.h"
#include "engine/ui/toast.h"
#include "game/services/android_native.h"
#include "game/services/desktop_native.h"
#include "game/services/native_layer.h"
#include "game_fixture.h"

using namespace game;
namespace java = engine::java;

namespace {

// A Java environment that records what the bridge does with it.
struct Recorder : java::Environment {
    // Keeps field writes and method calls in arrival order and drops nothing, so a field set twice
    // would show up as two entries and a test can check both the sequence and the count.
    struct Obj : java::Object {
        std::string className;
        std::vector<std::pair<std::string, java::Value>> fields;
        std::vector<std::pair<std::string, std::vector<java::Value>>> calls;
        void SetField(const std::string& name, const java::Value& value) override { fields.push_back({name, value}); }
        void Call(const std::string& method, const std::vector<java::Value>& args) override {
            calls.push_back({method, args});
        }
    };
    java::ObjectPtr NewObject(const std::string& className) override {
        auto o = std::make_shared<Obj>();
        o->className = className;
        // The list shares ownership with the bridge, so the test can still inspect an object after
        // handing it out.
        made.push_back(o);
        return o;
    }
    // Gives the same activity object for whatever class and field is asked, and only notes the
    // name. The plug-in objects can therefore be checked by pointer for having received exactly
    // this activity.
    java::ObjectPtr GetStaticObject(const std::string& className, const std::string& field) override {
        statics.push_back(className + "." + field);
        return activity;
    }
    std::shared_ptr<Obj> activity = std::make_shared<Obj>();
    std::vector<std::shared_ptr<Obj>> made;
    std::vector<std::string> statics;
};

TEST(AndroidNativeTest, MakesBothPluginObjectsFirstThenOneCallPerOperation) {
    Recorder env;
    AndroidNative bridge(env);
    // Creation order is part of the contract here: index 0 is the web view and index 1 the alert
    // view for the rest of the test. The assertion stops the test before a missing entry is
    // indexed.
    ASSERT_EQ(env.made.size(), 2u);
    EXPECT_EQ(env.made[0]->className, AndroidNative::kWebViewClass);
    EXPECT_EQ(env.made[1]->className, AndroidNative::kAlertViewClass);
    for (auto& view : env.made) {
        ASSERT_EQ(view->fields.size(), 1u);
        EXPECT_EQ(view->fields[0].first, "mainActivity");
        EXPECT_EQ(std::get<java::ObjectPtr>(view->fields[0].second), env.activity);
        EXPECT_TRUE(view->calls.empty());
    }

    // The numbers are margins in the order left, top, right, bottom. Top and bottom differ (120
    // and 240), so the checks on arguments 2 and 4 below would notice if they were swapped.
    bridge.ShowWebView("https://x.example/license", 50, 120, 50, 240);
    bridge.ShowMoreApp();
    bridge.HideWebView();
    bridge.ShowSimpleAlert("Important", "Read this");
    bridge.Share();
    bridge.SendHelpMail();
    EXPECT_EQ(env.made.size(), 2u);  // nothing new is made for the calls

    auto& web = env.made[0]->calls;
    ASSERT_EQ(web.size(), 3u);
    EXPECT_EQ(web[0].first, "ShowWebView");
    ASSERT_EQ(web[0].second.size(), 5u);
    EXPECT_EQ(std::get<std::string>(web[0].second[0]), "https://x.example/license");
    EXPECT_EQ(std::get<int32_t>(web[0].second[2]), 120);
    EXPECT_EQ(std::get<int32_t>(web[0].second[4]), 240);
    // The more-apps page goes through the same Java method as an ordinary page. What sets it apart
    // is a sixth argument, the listener, and the four margins are zero.
    EXPECT_EQ(web[1].first, "ShowWebView");
    ASSERT_EQ(web[1].second.size(), 6u);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(std::get<int32_t>(web[1].second[i]), 0);
    auto listener = std::get<java::ProxyPtr>(web[1].second[5]);
    EXPECT_EQ(listener->InterfaceName(), AndroidNative::kListenerInterface);
    EXPECT_EQ(web[2].first, "HideWebView");

    auto& alert = env.made[1]->calls;
    ASSERT_EQ(alert.size(), 3u);
    EXPECT_EQ(alert[0].first, "ShowSimpleAlert");
    EXPECT_EQ(std::get<std::string>(alert[0].second[1]), "Read this");
    EXPECT_EQ(alert[1].first, "share");
    EXPECT_EQ(alert[2].first, "sendHelpMail");
}

class DesktopNativeTest : public game_test::GameFixture {
protected:
    // The game has to be running before the layer is fetched, because the test reaches it through
    // its static instance. A failed start ends the set-up there, before a null layer could be
    // used.
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(StartGame());
        layer = NativeLayer::Instance;
        ASSERT_NE(layer, nullptr);
    }
    // Finds the node by its path below the layer, taps its centre and runs two frames before the
    // caller looks at the outcome. A missing node is reported with its path, but the assertion
    // leaves only this helper, so the calling test carries on.
    void Tap(const std::string& path) {
        engine::Node* node = layer->GetNode()->Find(path);
        ASSERT_NE(node, nullptr) << path;
        engine::Input::Tap(*scene, node->WorldRect().Center());
        Frames(2);
    }
    NativeLayer* layer = nullptr;
};

TEST_F(DesktopNativeTest, AWebPageShowsInsideItsMarginsAndOpensInTheBrowser) {
    NativeBridge::Methods().ShowWebView("https://legal.example/license", 50, 200, 50, 300);
    Frames(1);
    engine::Node* page = layer->GetNode()->FindChild(NativeLayer::kWebViewName);
    ASSERT_NE(page, nullptr);
    // 700 is what the side margins leave of a width of 800: 800 - 50 - 50.
    EXPECT_FLOAT_EQ(page->Size().x, 700);
    EXPECT_FLOAT_EQ(page->Size().y, 1280 - 200 - 300);
    // The centre moves by half the difference between the bottom and top margins, (300 - 200) / 2
    // = 50, and a positive value is upwards.
    EXPECT_FLOAT_EQ(page->AnchoredPosition().y, 50);  // more room below than above
    Tap("WebView/OpenButton");
    ASSERT_EQ(engine::System::OpenedURLs().size(), 1u);
    EXPECT_EQ(engine::System::OpenedURLs()[0], "https://legal.example/license");

    NativeBridge::Methods().HideWebView();
    Frames(1);
    EXPECT_FALSE(layer->WebPageShown());
}

TEST_F(DesktopNativeTest, MoreAppLinksCloseOnBackAndOpenEverythingElse) {
    // Set before the page is shown, because the address expected below starts with this host.
    engine::Settings::Main().Set("more_apps_host", "https://apps.example/");
    int backs = 0;
    NativeBridge::OnMoreAppBack.Add(this, [&backs] { ++backs; });
    struct Case {
        const char* link;
        const char* opened;  // nullptr: nothing opens
        bool pageStays;
    };
    const Case cases[] = {
        {"quibbo://https://apps.example/game2", "https://apps.example/game2", true},
        {"quibbo://back", nullptr, false},
        {"quibbo://backup", "backup", true},
        {"short", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // Clears what the previous row opened, so that the count of one below belongs to this row
        // alone.
        engine::System::Reset();
        backs = 0;
        // Shown anew for each row, since the "back" row closes the page.
        NativeBridge::Methods().ShowMoreApp();
        EXPECT_EQ(layer->WebPageAddress(), "https://apps.example/index1.html?app=com.vyk.quibbo");
        NativeBridge::OnMoreAppLink(c.link);
        Frames(1);
        EXPECT_EQ(layer->WebPageShown(), c.pageStays);
        // The back event is raised exactly once when the page closes and not at all when it stays.
        EXPECT_EQ(backs, c.pageStays ? 0 : 1);
        if (c.opened) {
            ASSERT_EQ(engine::System::OpenedURLs().size(), 1u);
            EXPECT_EQ(engine::System::OpenedURLs()[0], c.opened);
        } else {
            EXPECT_TRUE(engine::System::OpenedURLs().empty());
        }
    }
    // The handler holds a reference to the local counter, while the event is static and outlives
    // this test, so the handler has to be removed before the counter goes out of scope.
    NativeBridge::OnMoreAppBack.Clear();
}

TEST_F(DesktopNativeTest, AlertsShareAndMail) {
    NativeBridge::Methods().ShowSimpleAlert("Restore Failed", "Try again");
    Frames(1);
    EXPECT_EQ(layer->AlertCount(), 1);
    // A touch at (400, 100) lands on the alert node itself, so an open alert takes touches before
    // they can reach the game behind it.
    EXPECT_EQ(engine::Input::HitTest(*scene, {400, 100}), layer->GetNode()->FindChild(NativeLayer::kAlertName));
    Tap("Alert/Card/OkButton");
    EXPECT_EQ(layer->AlertCount(), 0);

    NativeBridge::Methods().Share();
    // On the desktop, sharing means copying the default text to the clipboard and telling the
    // player with a toast.
    EXPECT_EQ(engine::System::GetClipboardText(), std::string(DesktopNative::kDefaultShareText));
    EXPECT_NE(layer->GetNode()->FindChild(engine::Toast::kNodeName), nullptr);
    Frames(200);  // the toast goes by itself
    EXPECT_EQ(layer->GetNode()->FindChild(engine::Toast::kNodeName), nullptr);

    NativeBridge::Methods().SendHelpMail();  // no mailbox configured
    EXPECT_TRUE(engine::System::OpenedURLs().empty());
    EXPECT_TRUE(LogContains("support_mail"));
    // The first call opened nothing and logged the name of the missing setting. Setting it now is
    // enough for the next call, so the address is read at each call and not kept from the start.
    engine::Settings::Main().Set("support_mail", "help@quibbo.example");
    NativeBridge::Methods().SendHelpMail();
    ASSERT_EQ(engine::System::OpenedURLs().size(), 1u);
    EXPECT_EQ(engine::System::OpenedURLs()[0], "mailto:help@quibbo.example");
}

}  // namespace
