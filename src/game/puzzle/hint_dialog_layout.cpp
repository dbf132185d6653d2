// Layout of the hint dialog, in the 800 x 1280 reference space: the hint's name and
// icon, the coin button with the price, the video button, a close button.
#include "game/puzzle/hint_dialog.h"
#include "game/puzzle/hints.h"
#include "game/ui/layout_kit.h"

namespace game {

namespace {
constexpr engine::Color kVideoFace = kit::kVideoFace;
constexpr engine::Color kCloseFace = engine::Color::Rgb255(238, 240, 248);
}  // namespace

HintDialog* BuildHintDialogLayout(engine::Node* parent) {
    engine::Node* node = parent->AddChild("HintDialog");
    auto* dialog = node->AddComponent<HintDialog>();
    BuildDialogFrame(node, *dialog, {600, 700});
    // Read only after BuildDialogFrame has been given the dialog; everything below is placed under
    // this node.
    engine::Node* body = dialog->Body;

    // The title and the price further down start empty, since Open writes both for the chosen
    // hint.
    dialog->Title = kit::AddTitle(body, "Title", {-10, 270}, {360, 80}, "", 54, kit::kInk);
    engine::Button* close = kit::AddCloseButton(body, {240, 290}, kCloseFace, kit::kInk);
    close->OnClick.Add(dialog, [dialog] { dialog->Hide(); });

    // Open uses the hint number as the index into this list, so the order must stay 0, 1, 2 as in
    // HintType.
    for (int hint : {EXPOSE_A_LETTER, REMOVE_LETTERS, QUICK_SOLVE})
        dialog->IconSprites.push_back(HintInfoOf(hint).icon);
    // The first icon is just a starting picture and needs the list filled above; Open swaps it for
    // the chosen hint's.
    dialog->Icon = kit::AddPicture(body, "Icon", {0, 116}, {180, 180}, dialog->IconSprites[0]);
    dialog->Note = kit::AddLabel(body, "Note", {0, -6}, {520, 50}, "", 30, kit::kSoftText, false);
    dialog->Note->GetNode()->SetActive(false);

    dialog->UseCoinButton = kit::AddButton(body, "UseCoinButton", {0, -110}, {440, 108}, kit::kGold, 40);
    // The coin picture and the price hang under the button's own node, so the fade that Offer puts
    // on that node takes them along. The video button is built the same way.
    engine::Node* coin = dialog->UseCoinButton->GetNode();
    kit::AddPicture(coin, "CoinImage", {-64, 0}, {64, 64}, "Emojis/1fa99.webp");
    dialog->CoinValue = kit::AddLabel(coin, "CoinValue", {30, 0}, {140, 80}, "", 52, kit::kGoldLabel);
    dialog->UseCoinButton->OnClick.Add(dialog, [dialog] { dialog->OnUseCoinClick(); });

    dialog->VideoButton = kit::AddButton(body, "VideoButton", {0, -240}, {440, 108}, kVideoFace, 40);
    engine::Node* video = dialog->VideoButton->GetNode();
    kit::AddPicture(video, "Icon", {-160, 0}, {60, 60}, "Emojis/1f3ac.webp");
    kit::AddKeyLabel(video, "Label", {30, 0}, {320, 80}, "free_with_video", 34, engine::Color::White());
    dialog->VideoButton->OnClick.Add(dialog, [dialog] { dialog->OnWatchVideoClick(); });

    node->SetActive(false);
    return dialog;
}

}  // namespace game
