// Layout of the store and of the claim dialog, in the 800 x 1280 reference space (y up,
// positions from the screen's centre). The top bar (120 high at the top) stays above
// the store, so its content lies below y = 520.
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "game/rewards/claim_coin_dialog.h"
#include "game/rewards/iap_manager.h"
#include "game/rewards/store_panel.h"
#include "game/ui/language.h"
#include "game/ui/layout_kit.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector2;

constexpr Color kRowFace = Color::Rgb255(255, 255, 255);
constexpr Color kSaleRed = Color::Rgb255(196, 36, 64);
constexpr Color kSaleBand = Color::Rgb255(255, 236, 240);
constexpr Color kFlare = Color::Rgb255(255, 226, 120, 200);
// Rows are placed by their centres, so a step of 140 with a height of 128 leaves a gap of 12.
constexpr float kRowHeight = 128;
constexpr float kRowStep = 140;

// The texts are bare pointers and must outlive the row; the tables below use string literals,
// which do. member is also a lookup key: StorePanel::RefreshAdRemoval finds the ad-removal buttons
// by "NO_AD/BuyButton" and "NO_AD_SALE/BuyButton", so renaming a row here breaks that search.
struct Row {
    ProductNames product;
    const char* member;  // node name
    const char* picture;
    const char* caption;  // interface key
};

// Table order is screen order, from the top down. The table is built on the first call and lives
// until the program ends, so the returned reference stays valid.
const std::vector<Row>& RegularRows() {
    static const std::vector<Row> rows{
        {ProductNames::NO_AD, "NO_AD", "Emojis/1f6ab.webp", "no_ads_caption"},
        {ProductNames::BIG_PACK, "BIG_PACK", "Emojis/1fa99.webp", "sku1"},
        {ProductNames::HUGE_PACK, "HUGE_PACK", "Emojis/1f4b5.webp", "sku2"},
        {ProductNames::BIGGER_PACK, "BIGGER_PACK", "Emojis/1f4b0.webp", "sku3"},
        {ProductNames::GOLD_MINE, "GOLD_MINE", "Emojis/1f48e.webp", "sku4"},
        {ProductNames::TREASURE, "TREASURE", "Emojis/1f451.webp", "sku5"},
    };
    return rows;
}

// BIG_PACK has no sale row. A product added here also needs a case in RegularPriceOf, or its row
// shows no struck-through price.
const std::vector<Row>& SaleRows() {
    static const std::vector<Row> rows{
        {ProductNames::NO_AD_SALE, "NO_AD_SALE", "Emojis/1f6ab.webp", "no_ads_caption"},
        {ProductNames::HUGE_PACK_SALE, "HUGE_PACK_SALE", "Emojis/1f4b5.webp", "sku2"},
        {ProductNames::BIGGER_PACK_SALE, "BIGGER_PACK_SALE", "Emojis/1f4b0.webp", "sku3"},
        {ProductNames::GOLD_MINE_SALE, "GOLD_MINE_SALE", "Emojis/1f48e.webp", "sku4"},
        {ProductNames::TREASURE_SALE, "TREASURE_SALE", "Emojis/1f451.webp", "sku5"},
    };
    return rows;
}

// The regular price of a sale product, shown struck through beside the sale price.
const char* RegularPriceOf(ProductNames sale) {
    switch (sale) {
        case ProductNames::NO_AD_SALE:
            return ProductOf(ProductNames::NO_AD).price;
        case ProductNames::HUGE_PACK_SALE:
            return ProductOf(ProductNames::HUGE_PACK).price;
        case ProductNames::BIGGER_PACK_SALE:
            return ProductOf(ProductNames::BIGGER_PACK).price;
        case ProductNames::GOLD_MINE_SALE:
            return ProductOf(ProductNames::GOLD_MINE).price;
        case ProductNames::TREASURE_SALE:
            return ProductOf(ProductNames::TREASURE).price;
        // Null tells AddRow to leave out both the old price and the line through it.
        default:
            return nullptr;
    }
}

// Builds one product row centred at y in the list. The title, price and button come from the
// product's record, while the picture and caption come from the row.
void AddRow(engine::Node* list, StorePanel& store, const Row& row, float y, bool sale) {
    const ProductInfo& info = ProductOf(row.product);
    engine::Node* node = kit::AddNode(list, row.member, {0, y}, {720, kRowHeight});
    engine::Image* face = node->AddComponent<engine::Image>(kRowFace);
    face->cornerRadius = 26;
    kit::Raise(face, 4);
    kit::AddPicture(node, "Icon", {-290, 0}, {88, 88}, row.picture);
    // In a sale row the struck-through regular price stands at the right of the title.
    engine::Text* name =
        kit::AddLabel(node, "Title", {sale ? -85.0f : -60.0f, 20}, {sale ? 280.0f : 330.0f, 56}, "", 40, kit::kInk);
    // A product that grants no coins is the ad removal and gets a fixed title; the others put
    // their coin count into the translated text.
    if (info.coins)
        Localize(name, "coins_amount", std::to_string(info.coins));
    else
        Localize(name, "ad");
    name->SetAlignment(engine::TextAnchor::MiddleLeft);
    // Centre and width change together so that the left edge stays at -225: -60 - 330/2 for a
    // regular row and -85 - 280/2 for a sale row. The sale text then ends at 55 instead of 105,
    // which makes room for the old price.
    engine::Text* caption = kit::AddKeyLabel(node, "Caption", {sale ? -85.0f : -60.0f, -28},
                                             {sale ? 280.0f : 330.0f, 40}, row.caption, 26, kit::kSoftText, false);
    caption->SetAlignment(engine::TextAnchor::MiddleLeft);
    if (sale) {
        if (const char* was = RegularPriceOf(row.product)) {
            // Spans 80 to 176, between the text's end at 55 and the button's left edge at 185. The
            // strike shares its centre, so the two must be moved together.
            kit::AddLabel(node, "WasPrice", {128, 0}, {96, 40}, was, 28, kit::kSoftText, false);
            kit::AddImage(node, "Strike", {128, 0}, {84, 3}, kit::kSoftText);
        }
    }
    // Copied into the handler as a plain number, the form BuyCoin expects and range-checks. The
    // handler also keeps a reference to the store, which must therefore outlive the click.
    const int index = static_cast<int>(row.product);
    engine::Button* buy = kit::AddTextButton(node, "BuyButton", {270, 0}, {170, 88}, info.price,
                                             {.face = sale ? kSaleRed : kit::kGold,
                                              .radius = 22,
                                              .fontSize = 36,
                                              .textColour = sale ? Color::White() : kit::kGoldLabel});
    buy->OnClick.Add(&store, [&store, index] { store.BuyCoin(index); });
}

// Row i is centred at top - 140 * i. From 330 the six regular rows reach down to -370; from 200
// the five sale rows reach down to -360.
engine::Node* AddList(engine::Node* panel, StorePanel& store, const char* name, const std::vector<Row>& rows, float top,
                      bool sale) {
    engine::Node* list = panel->AddChild(name);
    list->Stretch();
    for (size_t i = 0; i < rows.size(); ++i) AddRow(list, store, rows[i], top - kRowStep * static_cast<float>(i), sale);
    return list;
}

}  // namespace

StorePanel* BuildStorePanelLayout(engine::Node* screen) {
    engine::Node* panel = screen->AddChild("StorePanel");
    panel->Stretch();
    kit::AddBackdrop(panel, kit::kPuzzleBackground, kit::kPuzzleSky);  // the puzzle beneath takes no touches
    // Added before the lists, because each buy button's handler refers to this component.
    auto* store = panel->AddComponent<StorePanel>();
    kit::AddKeyTitle(panel, "Title", {0, 450}, {700, 80}, "buy_coins_lower", 60, kit::kInk);

    store->RegularPanel = AddList(panel, *store, "RegularPanel", RegularRows(), 330, false);
    kit::AddKeyLabel(store->RegularPanel, "Footer", {0, -560}, {700, 40}, "store_footer", 26, kit::kSoftText, false);

    // Starts lower than the regular list to make room for the band: the band covers 275 to 395 and
    // the first row's upper edge is at 264. The band is a child of the sale list, so it shows and
    // hides with it.
    engine::Node* sale = AddList(panel, *store, "SalePanel", SaleRows(), 200, true);
    engine::Node* band = kit::AddNode(sale, "SaleBand", {0, 335}, {720, 120});
    band->AddComponent<engine::Image>(kSaleBand)->cornerRadius = 26;
    kit::AddKeyLabel(band, "Badge", {0, 28}, {660, 50}, "sale_badge", 36, kSaleRed);
    store->SaleTimeTxt = kit::AddLabel(band, "SaleTimeTxt", {0, -26}, {660, 44}, "", 30, kit::kInk);
    store->SalePanel = sale;
    // Only a starting state: StorePanel::Show activates one of the two lists at each opening.
    sale->SetActive(false);

    // One panel width to the right, x = 800 at the reference width, puts the whole store off
    // screen, where its opening slide begins. The width is read after Stretch has set the panel's
    // extent.
    panel->SetAnchoredPosition({panel->Size().x, 0});
    panel->SetActive(false);
    return store;
}

void BuildClaimCoinDialogLayout(engine::Node* node, ClaimCoinDialog& dialog) {
    // Comes first because everything below is attached to dialog.Body. The frame is 720 high, so
    // the content has to stay within 360 of the centre; the claim button reaches down to -310.
    BuildDialogFrame(node, dialog, {600, 720});
    engine::Node* body = dialog.Body;
    kit::AddKeyTitle(body, "Title", {0, 250}, {520, 70}, "thank_you", 56, kit::kInk);

    // A glow of rays that turns behind the coins.
    engine::Node* flare = kit::AddNode(body, "FlareImage", {0, 40}, {320, 320});
    // Each bar runs through the centre and so forms two opposite rays: twelve bars turned by 0 to
    // 165 degrees give 24 rays, 15 degrees apart. The corner radius of 17 is half the bar's width,
    // which rounds its ends.
    for (int i = 0; i < 12; ++i) {
        engine::Node* ray = kit::AddNode(flare, "Ray" + std::to_string(i), {0, 0}, {34, 320});
        ray->SetRotationZ(15.0f * static_cast<float>(i));
        ray->AddComponent<engine::Image>(kFlare)->cornerRadius = 17;
    }
    kit::AddImage(flare, "Glow", {0, 0}, {200, 200}, Color::Rgb255(255, 240, 180), 100);
    dialog.FlareImage = flare;
    // A child of the body and not of the flare, so the coin stays upright while the rays turn.
    dialog.CoinImage = kit::AddPicture(body, "CoinImage", {0, 40}, {150, 150}, "Emojis/1fa99.webp")->GetNode();

    dialog.CoinValueTxt = kit::AddTitle(body, "CoinValueTxt", {0, -160}, {500, 80}, "0", 68, kit::kGoldLabel);
    dialog.ClaimBtn =
        kit::AddKeyTextButton(body, "ClaimButton", {0, -260}, {320, 100}, "claim",
                              {.face = kit::kGold, .radius = 36, .fontSize = 44, .textColour = kit::kGoldLabel});
    dialog.ClaimBtn->OnClick.Add(&dialog, [&dialog] { dialog.ClaimButton(); });
    node->SetActive(false);
}

}  // namespace game
