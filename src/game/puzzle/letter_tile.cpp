/*
 * Moves one letter between its place in the tray and an answer slot, and animates its hiding,
 * wrong-answer flash and shake. The link between tile and slot changes at once, while the flight
 * only catches up with it on screen. Running animations are kept in three lists by what may stop
 * them: moves give way to the next move, colour changes to Hide, and landing callbacks outlive
 * both and are dropped by Init. Taps and slot requests leave through events, so the listeners
 * decide where the tile goes.
 */
#include "game/puzzle/letter_tile.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "engine/tween/tweens.h"
#include "game/puzzle/holder_tile.h"
#include "game/puzzle/puzzle_colors.h"
#include "game/ui/audio_manager.h"

namespace game {

// The edge's colour is saved before any fade, so SetFaceColor can work from the full value each
// time; without an edge image it is simply clear.
LetterTile::LetterTile(const Parts& parts)
    : BackgroundImage(parts.BackgroundImage),
      LetterText(parts.LetterText),
      Button(parts.Button),
      EdgeImage(parts.EdgeImage),
      _edgeColor(parts.EdgeImage ? parts.EdgeImage->GetColor() : engine::Color::Clear()) {}

void LetterTile::Awake() {
    _rt = GetNode();
    // The button's click is passed on with the tile itself, so one listener can serve many tiles.
    if (Button) Button->OnClick.Add(this, [this] { OnClick.Raise(this); });
}

void LetterTile::SetLetter(const std::string& letter) {
    _letter = letter;
    if (LetterText) LetterText->SetText(letter);
}

// Call this before adding the tween to a list; which list the caller then picks decides what can
// stop it.
void LetterTile::Track(engine::TweenPtr tween) {
    // Finished animations drop out so the lists stay short.
    std::erase_if(_moveTweens, [](const engine::TweenPtr& t) { return !t->IsActive(); });
    std::erase_if(_colorTweens, [](const engine::TweenPtr& t) { return !t->IsActive(); });
    std::erase_if(_landings, [](const engine::TweenPtr& t) { return !t->IsActive(); });
    tween->SetTarget(_rt);
}

void LetterTile::KillTweens(std::vector<engine::TweenPtr>& tweens) {
    // The tweens are moved to a local list first, so the loop is not disturbed if a kill leads to
    // a change in the member list.
    auto running = std::move(tweens);
    tweens.clear();
    for (auto& t : running) t->Kill(false);
}

void LetterTile::SetFaceColor(engine::Color face) {
    if (BackgroundImage) BackgroundImage->SetColor(face);
    // The edge keeps its own transparency in proportion: an edge alpha of 0.8 with a face alpha of
    // 0.5 gives 0.4. Scaling from the saved colour keeps repeated fade steps from adding up.
    if (EdgeImage) EdgeImage->SetColor(_edgeColor.WithAlpha(_edgeColor.a * face.a));
}

// Waits as long as a flight takes, so the callback comes as the tile arrives. It is separate from
// the flight's tweens: a tile sent back halfway still delivers the callback of its first move,
// then that of its return. An empty callback schedules nothing.
void LetterTile::ScheduleLanding(std::function<void()> callback) {
    if (!callback) return;
    auto landing = engine::Tweens::NewSequence();
    landing->AppendInterval(kMoveSeconds)->AppendCallback(std::move(callback));
    Track(landing);
    _landings.push_back(landing);
}

void LetterTile::Init() {
    // A new puzzle: nothing of the last one may move the tile or judge its answer.
    KillTweens(_moveTweens);
    KillTweens(_colorTweens);
    KillTweens(_landings);
    _index = -1;
    // Only the tile's side of the link is cleared here; unlike GoBack, this leaves the slot's
    // pointer as it was.
    _holderTile = nullptr;
    SetLetter("");
    _visible = true;
    _original = false;
    if (LetterText) LetterText->SetColor(kTileLetter);
    SetFaceColor(kTileFace);
    if (Button) Button->SetInteractable(true);
    _rt->SetAnchoredPosition(_anchorPosition);
    _rt->SetLocalScale({1, 1, 1});
}

// Seats the tile in the slot, by flight or at once. When it returns early, because the tile has
// already moved or no slot was given, the callback never runs.
void LetterTile::MoveAndSit(HolderTile* holderTile, bool fast, std::function<void()> callback) {
    if (Moved()) return;
    if (!holderTile) {
        engine::Log::Error("MoveAndSit without a slot; tile " + std::to_string(_index) + " stays in the tray");
        return;
    }
    // Both sides are linked before the flight starts, so the slot counts as filled while the tile
    // is still in the air and a second tile is not sent there. Consume follows, so its listeners
    // already find the slot taken.
    _holderTile = holderTile;
    holderTile->SetLetterTile(this);
    holderTile->Consume();

    const float s = holderTile->Scale();
    const engine::Vector2 target = holderTile->GetNode()->WorldPosition();
    // An earlier flight of this tile stops where it is; its landing still comes.
    KillTweens(_moveTweens);
    // The fast path has no flight, so the callback runs inside this call, before the caller
    // continues.
    if (fast) {
        _rt->SetWorldPosition(target);
        _rt->SetLocalScale({s, s, s});
        if (callback) callback();
        return;
    }
    engine::Node* n = _rt;
    auto scale = engine::Tweens::To([n] { return n->LocalScale(); }, [n](engine::Vector3 v) { n->SetLocalScale(v); },
                                    engine::Vector3(s, s, s), kMoveSeconds);
    auto move = engine::Tweens::To([n] { return n->WorldPosition(); },
                                   [n](engine::Vector2 p) { n->SetWorldPosition(p); }, target, kMoveSeconds);
    Track(scale);
    Track(move);
    _moveTweens.push_back(scale);
    _moveTweens.push_back(move);
    ScheduleLanding(std::move(callback));
    PlaySound(AudioManager::Names::LetterAdd);
}

void LetterTile::GoBack(bool fast, std::function<void()> callback) {
    // The slot is freed at once, before the tile has left it on screen, and can take another tile
    // straight away. A tile without a slot just returns to its tray place.
    if (_holderTile) _holderTile->SetLetterTile(nullptr);
    _holderTile = nullptr;
    KillTweens(_moveTweens);
    if (fast) {
        _rt->SetAnchoredPosition(_anchorPosition);
        _rt->SetLocalScale({1, 1, 1});
        if (callback) callback();
        return;
    }
    engine::Node* n = _rt;
    auto scale = engine::Tweens::To([n] { return n->LocalScale(); }, [n](engine::Vector3 v) { n->SetLocalScale(v); },
                                    engine::Vector3(1, 1, 1), kMoveSeconds);
    // The way back runs in anchored coordinates because the tray place is stored that way; the
    // flight to a slot uses world positions, as the slot sits elsewhere in the tree.
    auto move =
        engine::Tweens::To([n] { return n->AnchoredPosition(); }, [n](engine::Vector2 p) { n->SetAnchoredPosition(p); },
                           _anchorPosition, kMoveSeconds);
    Track(scale);
    Track(move);
    _moveTweens.push_back(scale);
    _moveTweens.push_back(move);
    ScheduleLanding(std::move(callback));
    PlaySound(AudioManager::Names::LetterRemove);
}

void LetterTile::Hide(bool fast) {
    // A wrong-answer flash still running would bring the letter back.
    KillTweens(_colorTweens);
    const engine::Color letter = kTileLetter.WithAlpha(0);
    const engine::Color face = kTileFace.WithAlpha(0);
    if (fast) {
        if (LetterText) LetterText->SetColor(letter);
        SetFaceColor(face);
    } else {
        if (LetterText) {
            engine::Text* t = LetterText;
            auto fade = engine::Tweens::To([t] { return t->GetColor(); }, [t](engine::Color c) { t->SetColor(c); },
                                           letter, kFadeSeconds);
            Track(fade);
            _colorTweens.push_back(fade);
        }
        if (BackgroundImage) {
            engine::Image* b = BackgroundImage;
            // Each step goes through SetFaceColor, so the edge fades along with the face.
            auto fade = engine::Tweens::To([b] { return b->GetColor(); }, [this](engine::Color c) { SetFaceColor(c); },
                                           face, kFadeSeconds);
            Track(fade);
            _colorTweens.push_back(fade);
        }
    }
    // Tapping ends and the tile counts as hidden right away, even though the fade is still
    // running.
    if (Button) Button->SetInteractable(false);
    _visible = false;
}

// Folds the tile flat by shrinking its height to zero. Kept among the moves, so a later move or
// Init stops it and sets the full scale again; the visible flag is not touched.
void LetterTile::HideWithScale() {
    engine::Node* n = _rt;
    auto fold = engine::Tweens::To([n] { return n->LocalScale().y; },
                                   [n](float y) {
                                       // The scale is read afresh at each step, so only y changes
                                       // and x and z keep their current values.
                                       engine::Vector3 s = n->LocalScale();
                                       n->SetLocalScale({s.x, y, s.z});
                                   },
                                   0.0f, kFoldSeconds);
    Track(fold);
    _moveTweens.push_back(fold);
}

void LetterTile::ShowAsWrong() {
    if (!LetterText) return;
    engine::Text* t = LetterText;
    auto get = [t] { return t->GetColor(); };
    auto set = [t](engine::Color c) { t->SetColor(c); };
    // The flash takes 0.1 + 0.3 + 0.1 = 0.5 seconds and ends on the normal letter colour, whatever
    // colour it started from.
    auto flash = engine::Tweens::NewSequence();
    flash->Append(engine::Tweens::To(get, set, kWrongLetter, 0.1f))
        ->AppendInterval(0.3f)
        ->Append(engine::Tweens::To(get, set, kTileLetter, 0.1f));
    Track(flash);
    _colorTweens.push_back(flash);
}

void LetterTile::Shake() {
    // Wobbles about the place the tile sits at; a tile still flying keeps its flight (the
    // wobble would end where the flight was), and a tap that moves the tile ends it like
    // any other move.
    if (std::any_of(_moveTweens.begin(), _moveTweens.end(), [](const engine::TweenPtr& t) { return t->IsActive(); }))
        return;
    engine::Node* n = _rt;
    auto shake = engine::Tweens::Punch([n] { return n->AnchoredPosition(); },
                                       [n](engine::Vector2 p) { n->SetAnchoredPosition(p); }, {kShakeDistance, 0},
                                       kShakeSeconds, 8, 1);
    Track(shake);
    _moveTweens.push_back(shake);
}

void LetterTile::OnButtonClick() {
    // Raises the button's own event rather than the tile's, so a tap made by code reaches every
    // listener a pointer tap would.
    if (Button) Button->OnClick.Raise();
}

// Asks for a particular slot by index; the tile does not move itself, the listener has to seat it.
void LetterTile::OnButtonClick(int index) { OnMoveHolderIndex.Raise(this, index); }

}  // namespace game
