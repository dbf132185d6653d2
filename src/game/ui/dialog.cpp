#include "game/ui/dialog.h"

#include <memory>

#include "engine/tween/tweens.h"

namespace game {

namespace {

engine::TweenPtr OverlayTo(engine::Image* overlay, engine::Color to, float seconds) {
    return engine::Tweens::To([overlay] { return overlay->GetColor(); },
                              [overlay](engine::Color c) { overlay->SetColor(c); }, to, seconds)
        ->SetTarget(overlay->GetNode());
}

engine::TweenPtr BodyScaleTo(engine::Node* body, float to, float seconds, engine::Ease ease) {
    return engine::Tweens::To([body] { return body->LocalScale(); },
                              [body](engine::Vector3 s) { body->SetLocalScale(s); }, engine::Vector3(to, to, to),
                              seconds)
        ->SetEase(ease)
        ->SetTarget(body);
}

}  // namespace

void Dialog::StopAnimations() {
    auto running = std::move(_tweens);
    _tweens.clear();
    for (auto& t : running) t->Kill(false);
}

void Dialog::RunCloseCallbacks() {
    // A callback may close the dialog again and add to the list; those run too.
    while (!_closeCallbacks.empty()) {
        auto callbacks = std::move(_closeCallbacks);
        _closeCallbacks.clear();
        for (auto& callback : callbacks) callback();
    }
}

void Dialog::Show() {
    ++_requests;
    StopAnimations();
    // A close cut short by this opening is over for its caller: its callbacks run now.
    RunCloseCallbacks();
    StopAnimations();  // a callback may have started another animation
    _open = true;
    GetNode()->SetActive(true);
    if (Ovelay) _tweens.push_back(OverlayTo(Ovelay, engine::Color(0, 0, 0, kOverlayAlpha), kFadeInSeconds));
    if (Body) _tweens.push_back(BodyScaleTo(Body, 1, kPopSeconds, engine::Ease::OutBack));
}

void Dialog::Hide(std::function<void()> callback) { Close(std::move(callback), true); }

void Dialog::HideFake(std::function<void()> callback) { Close(std::move(callback), false); }

void Dialog::Close(std::function<void()> callback, bool deactivate) {
    ++_requests;
    _open = false;
    StopAnimations();
    if (callback) _closeCallbacks.push_back(std::move(callback));
    _deactivateOnClose = deactivate;
    if (Ovelay) _tweens.push_back(OverlayTo(Ovelay, engine::Color::Clear(), kCloseSeconds));
    if (!Body) {
        FinishClose();
        return;
    }
    auto shrink = BodyScaleTo(Body, 0, kCloseSeconds, engine::Ease::InBack);
    // The body may live outside the dialog's own node; the dialog's life decides.
    std::weak_ptr<void> life = GetNode()->LifeToken();
    shrink->OnComplete([this, life] {
        if (!life.expired()) FinishClose();
    });
    _tweens.push_back(shrink);
}

void Dialog::FinishClose() {
    const unsigned requests = _requests;
    const bool deactivate = _deactivateOnClose;
    RunCloseCallbacks();
    // Unless a callback opened or closed the dialog again, which then decides.
    if (deactivate && _requests == requests) GetNode()->SetActive(false);
}

void BuildDialogFrame(engine::Node* node, Dialog& dialog, engine::Vector2 bodySize, engine::Color bodyColor,
                      float cornerRadius) {
    node->Stretch();
    engine::Node* overlay = node->AddChild("Overlay");
    overlay->Stretch();
    dialog.Ovelay = overlay->AddComponent<engine::Image>(engine::Color::Clear());

    engine::Node* body = node->AddChild("Body");
    body->Place({0, 0}, bodySize);
    body->AddComponent<engine::Image>(bodyColor)->cornerRadius = cornerRadius;
    body->SetLocalScale({0, 0, 0});
    dialog.Body = body;
}

}  // namespace game
