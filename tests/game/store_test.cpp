// The store: its two lists and the sale countdown, buying through the sandbox store,
// what each delivered purchase does, and that nothing pays twice.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/io/atomic_file.h"
#include "engine/io/pref_store.h"
#include "engine/platform/clock.h"
#include "engine/platform/system.h"
#include "engine/ui/input.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/play_panel.h"
#include "game/rewards/claim_coin_dialog.h"
#include "game/rewards/iap_manager.h"
#include "game/rewards/store_panel.h"
#include "game/rewards/top_panel.h"
#include "game/services/advert_manager.h"
#include "game/services/analytics_manager.h"
#include "game/state/config.h"
#include "game/ui/dialog_manager.h"
#include "game/ui/localization_manager.h"
#include "game_fixture.h"
#include "sdk/purchasing/sandbox_store.h"

using namespace game;
namespace pur = sdk::purchasing;

namespace {

// Runs against a started game with a puzzle open. Purchases arrive either by calling
// ProcessPurchase directly or by tapping through the sandbox store's dialog.
class StoreTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Start();
    }
    // Kept apart from SetUp so that Restart can run it again. The pointers belong to the current
    // run and are looked up anew each time; those from before StopGame must not be used. A failed
    // ASSERT leaves just this function, not the test that called Restart.
    void Start() {
        ASSERT_TRUE(StartGame());
        OpenPuzzle();
        store = GameScene::Instance->StorePanel;
        iap = IAPManager::instance;
        claim = DialogManager::Instance->ClaimCoinDialog;
        sandbox = scene->Root()->FindChild("SandboxStore")->GetComponent<pur::SandboxStore>();
        ASSERT_TRUE(store && iap && claim && sandbox);
        ASSERT_TRUE(iap->IsInitialized());
    }
    void Restart() {
        StopGame();
        Start();
    }

    // Sends a tap to the centre of the node through the input system instead of calling the
    // button's handler, then steps three frames for it to take effect. It returns void because
    // ASSERT macros need that.
    void Tap(const std::string& path) {
        engine::Node* node = scene->Find(path);
        ASSERT_NE(node, nullptr) << path;
        ASSERT_TRUE(node->ActiveInHierarchy()) << path;
        engine::Input::Tap(*scene, node->WorldRect().Center());
        Frames(3);
    }
    // The SaleScreen value whose sale ends `seconds` from the local now: the UTC
    // calendar fields of SaleScreen are read as local ones.
    int64_t SaleScreenIn(int64_t seconds) {
        engine::LocalDateTime end = engine::ToLocal(engine::Clock::Main().NowSeconds() + seconds);
        std::tm fields{};
        // std::tm counts years from 1900 and months from 0.
        fields.tm_year = end.year - 1900;
        fields.tm_mon = end.month - 1;
        fields.tm_mday = end.day;
        fields.tm_hour = end.hour;
        fields.tm_min = end.minute;
        fields.tm_sec = end.second;
        // timegm takes the fields as UTC, which undoes the local conversion on purpose. Where
        // local time is two hours ahead of UTC, a sale ending at 14:30 local gives the value for
        // 14:30 UTC, 7200 more than the real instant.
        return timegm(&fields);
    }
    // Builds what the store would hand over for a product. The transaction string is what tells
    // one purchase from a repeat, so a test that wants to be paid must pass a new one.
    pur::Product Delivered(ProductNames name, const std::string& transaction) {
        const ProductInfo& info = ProductOf(name);
        return {{info.sku, info.type, info.title, info.price}, true, transaction};
    }
    int Coins() const { return Config::Instance().LocalData->CoinCount; }
    // Counts over the whole event list, which log.clear() does not empty, so callers compare with
    // an earlier count or expect a total.
    int Events(const std::string& name) const {
        int n = 0;
        for (const std::string& e : AnalyticsManager::LoggedEvents()) n += e == name;
        return n;
    }
    bool SaleListShown() const { return store->SalePanel->ActiveSelf() && !store->RegularPanel->ActiveSelf(); }

    StorePanel* store = nullptr;
    IAPManager* iap = nullptr;
    ClaimCoinDialog* claim = nullptr;
    pur::SandboxStore* sandbox = nullptr;
};

TEST_F(StoreTest, TheSaleListShowsWhileASaleRunsAndCountsDown) {
    struct Case {
        const char* what;
        bool useOffset;
        int64_t offset;  // seconds from now to the sale's end
        bool sale;
        const char* text;
    };
    // 26 * 3600 is 93600 seconds: one day of 86400 and two hours of 7200.
    const Case cases[] = {
        {"no sale time", false, 0, false, ""},
        {"one day two hours ahead", true, 26 * 3600, true, "1 Days 2 Hours 0 Mins 0 Seconds"},
        {"ended an hour ago", true, -3600, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Config::Instance().RemoteData->SaleScreen = c.useOffset ? SaleScreenIn(c.offset) : 0;
        // Cleared because a turn without a running sale must leave the text untouched; otherwise
        // the previous countdown would still stand there.
        store->SaleTimeTxt->SetText("");
        store->Show();
        Frames(1);
        EXPECT_EQ(SaleListShown(), c.sale);
        EXPECT_EQ(store->RegularPanel->ActiveSelf(), !c.sale);
        EXPECT_EQ(store->SaleTimeTxt->GetText(), c.text);
        store->Hide();
        // Half a second at 60 frames a second, enough for the store to finish closing before the
        // next turn opens it.
        Frames(30);
    }
    // Needs no scene: 93784 seconds split into 86400, 7200, 180 and 4.
    EXPECT_EQ(StorePanel::CountdownText(86400 + 2 * 3600 + 3 * 60 + 4), "1 Days 2 Hours 3 Mins 4 Seconds");
}

TEST_F(StoreTest, ASaleEndingWhileTheStoreIsOpenKeepsItsListUntilTheNextOpening) {
    // The sale ends in two seconds. After 60 frames one second is left; after 180 more, four
    // seconds have passed and the end is well behind.
    Config::Instance().RemoteData->SaleScreen = SaleScreenIn(2);
    store->Show();
    Frames(60);  // one second
    EXPECT_EQ(store->SaleTimeTxt->GetText(), "0 Days 0 Hours 0 Mins 1 Seconds");
    Frames(180);  // the end passes
    EXPECT_TRUE(SaleListShown());
    EXPECT_EQ(store->SaleTimeTxt->GetText(), "0 Days 0 Hours 0 Mins 0 Seconds");
    store->SaleTimeTxt->SetText("left alone");
    Frames(30);
    EXPECT_EQ(store->SaleTimeTxt->GetText(), "left alone");  // the countdown has stopped

    store->Hide();
    Frames(30);
    store->Show();
    // No frame is stepped after Show, so the choice of list must be made inside Show itself.
    EXPECT_FALSE(SaleListShown());
}

TEST_F(StoreTest, CoinPacksCreditSaveCloseTheStoreAndOpenTheClaimDialog) {
    struct Case {
        ProductNames product;
        int coins;
        const char* achievement;
    };
    const Case cases[] = {
        {ProductNames::GOLD_MINE_SALE, 2000, "achievement_big_spender"},
        {ProductNames::BIG_PACK, 100, "achievement_i_love_coins"},
        {ProductNames::TREASURE, 5000, "achievement_high_rollers_club"},
    };
    // Each case needs its own transaction, since a repeated one would count as already paid.
    int transaction = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(ProductOf(c.product).sku);
        store->Show();
        Frames(30);
        log.clear();
        const int before = Coins();
        const int events = Events("in_app_purchase");
        // Delivered straight to the handler, without the sandbox dialog. The store was opened
        // first because its closing is part of what is checked.
        EXPECT_EQ(iap->ProcessPurchase(Delivered(c.product, "t" + std::to_string(++transaction))),
                  pur::ProcessingResult::Complete);
        EXPECT_EQ(Coins(), before + c.coins);  // credited before any coin flies
        EXPECT_FALSE(store->IsShowing());
        EXPECT_TRUE(claim->IsOpen());
        EXPECT_EQ(claim->CoinValueTxt->GetText(), std::to_string(c.coins));
        EXPECT_EQ(Events("in_app_purchase"), events + 1);
        EXPECT_EQ(LogCount(std::string("achievement: ") + c.achievement), 1);

        claim->ClaimButton();
        claim->ClaimButton();  // a second tap flies nothing more
        // Ten seconds, for the coins to reach the counter and the dialog to close. The counter
        // must then equal the balance: the flying coins are for show and add nothing to it.
        Frames(600);
        EXPECT_FALSE(claim->IsOpen());
        EXPECT_EQ(GameScene::Instance->TopPanel->CoinText->GetText(), std::to_string(Coins()));
    }
    const int balance = Coins();
    Restart();
    EXPECT_EQ(Coins(), balance);  // saved when credited
}

TEST_F(StoreTest, BothAdRemovalsStopAdsAtOnceAndForGoodWithTheStoreStayingOpen) {
    for (ProductNames product : {ProductNames::NO_AD, ProductNames::NO_AD_SALE}) {
        SCOPED_TRACE(ProductOf(product).sku);
        // Reset for each product, so that the second one has to set the flag itself instead of
        // finding it set by the first.
        Config::Instance().LocalData->StopAd = 0;
        AdvertManager::Instance->ToggleBannerAd(true);
        store->Show();
        Frames(30);
        log.clear();
        const int coins = Coins();
        iap->ProcessPurchase(Delivered(product, std::string("ad-") + ProductOf(product).sku));
        EXPECT_EQ(Config::Instance().LocalData->StopAd, 1);
        EXPECT_TRUE(store->IsShowing());
        // The open store shows the removal owned at once, in both of its lists.
        for (const char* row : {"RegularPanel/NO_AD/BuyButton", "SalePanel/NO_AD_SALE/BuyButton"}) {
            engine::Node* buy = store->GetNode()->Find(row);
            ASSERT_TRUE(buy) << row;
            EXPECT_FALSE(buy->GetComponent<engine::Button>()->GetInteractable()) << row;
            EXPECT_EQ(buy->FindChild("Label")->GetComponent<engine::Text>()->GetText(), Localized("owned")) << row;
        }
        EXPECT_FALSE(claim->IsOpen());
        // Zero holds on both turns although events pile up over the test: removing ads logs no
        // in_app_purchase, unlike a coin pack.
        EXPECT_EQ(Events("in_app_purchase"), 0);
        EXPECT_FALSE(LogContains("achievement:"));
        EXPECT_EQ(Coins(), coins);
        store->Hide();
        Frames(30);
        EXPECT_FALSE(AdvertManager::Instance->IsBannerShown());  // closing the store brings no banner back
    }
    // The flag is checked before the store is opened, so it must have come from the saved record.
    Restart();
    EXPECT_EQ(Config::Instance().LocalData->StopAd, 1);
    store->Show();
    auto* button = store->RegularPanel->Find("NO_AD/BuyButton")->GetComponent<engine::Button>();
    EXPECT_FALSE(button->GetInteractable());  // owned: nothing more to buy
}

TEST_F(StoreTest, APurchaseDeliveredTwicePaysOnceAndAnUnknownOnePaysNothing) {
    const int before = Coins();
    iap->ProcessPurchase(Delivered(ProductNames::HUGE_PACK, "same"));
    iap->ProcessPurchase(Delivered(ProductNames::HUGE_PACK, "same"));
    EXPECT_EQ(Coins(), before + 250);
    EXPECT_EQ(Events("in_app_purchase"), 1);

    log.clear();
    // A valid product with a new transaction, altered just in its identifier, so that nothing but
    // the lookup can turn it down. The answer is still Complete, not an error.
    pur::Product unknown = Delivered(ProductNames::HUGE_PACK, "other");
    unknown.definition.id = "com.vykworks.qbo.HUGEPACK1.99";  // identifiers compare exactly
    EXPECT_EQ(iap->ProcessPurchase(unknown), pur::ProcessingResult::Complete);
    EXPECT_TRUE(LogContains("Purchase Failed"));
    EXPECT_EQ(Coins(), before + 250);

    Restart();  // the applied ids outlive the run
    iap->ProcessPurchase(Delivered(ProductNames::HUGE_PACK, "same"));
    EXPECT_EQ(Coins(), before + 250);

    // A stop right after the coins were saved, before the purchase was marked anywhere
    // else: the coin record itself knows the purchase, so delivering it again pays nothing.
    iap->ProcessPurchase(Delivered(ProductNames::HUGE_PACK, "cut-short"));
    EXPECT_EQ(Coins(), before + 500);
    // Removes the list of applied purchases while the game runs, leaving the coin record as the
    // one place that still knows this transaction after the restart.
    engine::PrefStore::Main().DeleteKey(IAPManager::kAppliedKey);
    Restart();
    iap->ProcessPurchase(Delivered(ProductNames::HUGE_PACK, "cut-short"));
    // Two packs of 250 were paid in all: "same" and "cut-short", once each.
    EXPECT_EQ(Coins(), before + 500);
}

TEST_F(StoreTest, TheSandboxStoreAsksThenBuysOrReportsTheCancel) {
    store->Show();
    Frames(30);
    const int before = Coins();
    Tap("GameScene/StorePanel/RegularPanel/BIGGER_PACK/BuyButton");
    ASSERT_TRUE(sandbox->DialogShown());
    EXPECT_EQ(scene->Find("SandboxStore/Dialog/Card/Price")->GetComponent<engine::Text>()->GetText(), "$4.99");
    Tap("SandboxStore/Dialog/Card/CancelButton");
    EXPECT_FALSE(sandbox->DialogShown());
    EXPECT_TRUE(
        LogContains("OnPurchaseFailed: FAIL. Product: 'com.vykworks.qbo.biggerpack4.99', "
                    "PurchaseFailureReason: UserCancelled"));
    // A cancel leaves both the balance and the open store as they were; the purchase below starts
    // from that same state.
    EXPECT_EQ(Coins(), before);
    EXPECT_TRUE(store->IsShowing());

    Tap("GameScene/StorePanel/RegularPanel/BIGGER_PACK/BuyButton");
    Tap("SandboxStore/Dialog/Card/BuyButton");
    EXPECT_EQ(Coins(), before + 750);
    EXPECT_TRUE(claim->IsOpen());

    // The coin purchase closed the store and opened the claim dialog, so the dialog is finished
    // and the store opened again before the next row can be tapped.
    claim->ClaimButton();
    Frames(600);
    store->Show();
    Frames(30);
    Tap("GameScene/StorePanel/RegularPanel/NO_AD/BuyButton");
    Tap("SandboxStore/Dialog/Card/BuyButton");
    EXPECT_TRUE(sandbox->Owns(ProductOf(ProductNames::NO_AD).sku));
    Restart();
    EXPECT_TRUE(sandbox->Owns(ProductOf(ProductNames::NO_AD).sku));  // remembered in the data folder
}

TEST_F(StoreTest, APurchaseLeftPendingByACrashIsDeliveredAgainAndPaidOnce) {
    struct Case {
        const char* what;
        const char* applied;  // the ids the game had applied before it stopped
        int paid;
    };
    const Case cases[] = {{"never applied", "[]", 250}, {"applied, not completed", "[\"sandbox-7\"]", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read before the stop and anew on each turn, because the first case adds 250 coins that
        // the second starts with.
        const int before = Coins();
        // The files are prepared while no game is running, so the next start finds them as written
        // here.
        StopGame();
        // One pending purchase, written by hand as the store keeps it. The extra braces around its
        // two members make a list holding one object; next is one past the number in sandbox-7.
        nlohmann::json file = {
            {"owned", nlohmann::json::array()},
            {"pending", {{{"transaction", "sandbox-7"}, {"id", ProductOf(ProductNames::HUGE_PACK).sku}}}},
            {"next", 8}};
        ASSERT_TRUE(engine::WriteFileAtomic(dataDir->File(pur::SandboxStore::kFileName), file.dump()));
        engine::PrefStore::Main().SetString(IAPManager::kAppliedKey, c.applied);
        // The store hands over the pending purchase during start-up, so the coins are compared
        // right after it with no call in between.
        Start();
        EXPECT_EQ(Coins(), before + c.paid);
        Restart();  // nothing is pending any more
        EXPECT_EQ(Coins(), before + c.paid);
        // Paid or not, the purchase must leave the pending list; otherwise each start would
        // deliver it again.
        auto stored = nlohmann::json::parse(*engine::ReadFile(dataDir->File(pur::SandboxStore::kFileName)));
        EXPECT_TRUE(stored["pending"].empty());
    }
}

// A damaged sandbox store file: moved aside under one name (kept for a look), or read as
// far as its entries make sense; either way one line says so.
TEST_F(StoreTest, ADamagedSandboxStoreFileIsSaidAndKeptAside) {
    const std::string sku = ProductOf(ProductNames::NO_AD).sku;
    // The second content has three bad entries: the 5 in owned, the 7 in pending and the text in
    // next. The valid sku beside the 5 still counts, so the file stays in place and the product is
    // owned.
    struct Case {
        const char* what;
        std::string content;
        bool movedAside;
        bool owns;
        const char* said;
    } cases[] = {
        {"not JSON", "{\"owned\": [", true, false, "is unreadable; moved aside to "},
        {"entries of the wrong kind", nlohmann::json({{"owned", {sku, 5}}, {"pending", {7}}, {"next", "x"}}).dump(),
         false, true, "has 3 damaged entries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StopGame();
        const std::string path = dataDir->File(pur::SandboxStore::kFileName);
        ASSERT_TRUE(engine::WriteFileAtomic(path, c.content));
        log.clear();
        Start();
        // The copy set aside must match the bad content byte for byte; a file that was partly
        // usable must leave no copy.
        EXPECT_EQ(engine::ReadFile(path + ".corrupt"),
                  c.movedAside ? std::optional<std::string>(c.content) : std::nullopt);
        EXPECT_FALSE(engine::FileExists(path + "..corrupt"));
        EXPECT_EQ(sandbox->Owns(sku), c.owns);
        EXPECT_EQ(LogCount(c.said), 1);
        // Without this the second case would find the first one's copy where it expects none.
        std::filesystem::remove(path + ".corrupt");
    }
}

TEST_F(StoreTest, RestoringOnDesktopOnlyLogsThatItIsNotSupported) {
    log.clear();
    iap->RestorePurchases();
    EXPECT_TRUE(LogContains("RestorePurchases FAIL. Not supported on this platform. Current = " +
                            engine::System::PlatformName()));
    // The refused call must not leave a restore marked as under way.
    EXPECT_FALSE(iap->RestoreRequested());
}

TEST_F(StoreTest, BackWithTheStoreOpenClosesItAndShowsTheBannerAgain) {
    // Turned on first, so that the store has a banner to hide and closing has one to bring back.
    AdvertManager::Instance->ToggleBannerAd(true);
    store->Show();
    Frames(30);
    EXPECT_FALSE(AdvertManager::Instance->IsBannerShown());
    EXPECT_LT(GameScene::Instance->PlayPanel->GetNode()->AnchoredPosition().x, -700);  // slid aside
    GameScene::Instance->TopPanel->BackButtonClicked();
    Frames(30);
    EXPECT_FALSE(store->IsShowing());
    EXPECT_FALSE(store->GetNode()->ActiveSelf());
    EXPECT_TRUE(AdvertManager::Instance->IsBannerShown());
    // Half a second after the back button the puzzle panel has to be exactly at its resting place,
    // not still on its way.
    EXPECT_FLOAT_EQ(GameScene::Instance->PlayPanel->GetNode()->AnchoredPosition().x, 0);
}

}  // namespace
