/*
 * Builds a rounded message box under a parent node and leaves its life to one tween sequence: fade
 * in, hold, fade out, destroy. The top-anchored variant reuses that build and only repositions the
 * result, so look, timing and replacement stay shared.
 */
#include "engine/ui/toast.h"

#include "engine/tween/tweens.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

namespace {
constexpr Vector2 kToastSize{620, 96};
}  // namespace

Node* Toast::ShowAtTop(Node* parent, const std::string& text, float top, float seconds) {
    Node* toast = Show(parent, text, seconds);
    if (!toast) return nullptr;
    toast->SetAnchors({0.5f, 1}, {0.5f, 1});
    toast->SetSizeDelta(kToastSize);
    // With y up from the parent's top edge, the centre lies half a height below the gap: top 20
    // gives -20 - 48 = -68.
    toast->SetAnchoredPosition({0, -top - kToastSize.y / 2});
    return toast;
}

Node* Toast::Show(Node* parent, const std::string& text, float seconds) {
    if (!parent) return nullptr;
    if (Node* old = parent->FindChild(kNodeName)) old->Destroy();

    Node* toast = parent->AddChild(kNodeName);
    toast->Place({0, -460}, kToastSize);
    auto* back = toast->AddComponent<Image>(Color::Rgb255(40, 44, 60, 230));
    back->cornerRadius = 48;
    back->raycastTarget = false;
    Node* label = toast->AddChild("Text");
    label->Stretch();
    auto* words = label->AddComponent<Text>(text, 32, Color::White());
    words->SetAutoSize(true, 18);
    auto* group = toast->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    // Starts invisible, so the first fade has 0 to 1 to cover.
    group->SetAlpha(0);

    auto fade = [group](float to, float duration) {
        return Tweens::To([group] { return group->GetAlpha(); }, [group](float a) { group->SetAlpha(a); }, to,
                          duration);
    };
    auto sequence = Tweens::NewSequence();
    sequence->SetTarget(toast);
    sequence->Append(fade(1, kFadeSeconds)->SetTarget(toast));
    // Counts the hold alone: the default 2 seconds lasts 0.2 + 2 + 0.2 = 2.4 in all.
    sequence->AppendInterval(seconds);
    sequence->Append(fade(0, kFadeSeconds)->SetTarget(toast));
    sequence->AppendCallback([toast] { toast->Destroy(); });
    return toast;
}

}  // namespace engine
