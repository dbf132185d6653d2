#pragma once
// One tile of the letter tray. It flies into an answer slot and back (0.3 s), fades out
// for good (remove-letters hint), flashes its letter red (wrong answer), and reports
// taps through class-wide events that the puzzle controller listens to.
//
// The link between tile and slot changes at the moment of the call; only the picture
// takes its 0.3 seconds. A new move stops the picture of an earlier one where it is
// (so a tile seated at once is not pulled on by a flight still under way), but every
// move's callback runs 0.3 s after its own start, whatever happened to the tile in
// between (at once for a fast move).
#include <functional>
#include <string>
#include <vector>

#include "engine/event/event.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class HolderTile;

class LetterTile : public engine::Component {
public:
    static constexpr float kMoveSeconds = 0.3f;
    static constexpr float kShakeSeconds = 0.4f;
    static constexpr float kShakeDistance = 14;  // reference units
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kFoldSeconds = 0.2f;

    // A tap on the tile's button (or OnButtonClick()).
    static inline engine::Event<LetterTile*> OnClick;
    // OnButtonClick(index): put this tile into slot `index` at once.
    static inline engine::Event<LetterTile*, int> OnMoveHolderIndex;

    // The tile's parts as the screen layout builds them.
    struct Parts {
        engine::Image* BackgroundImage = nullptr;  // the face
        engine::Text* LetterText = nullptr;
        engine::Button* Button = nullptr;
        engine::Image* EdgeImage = nullptr;  // optional lower lip; fades with the face
    };

    LetterTile() = default;
    explicit LetterTile(const Parts& parts);

    engine::Image* BackgroundImage = nullptr;
    engine::Text* LetterText = nullptr;
    engine::Button* Button = nullptr;
    engine::Image* EdgeImage = nullptr;

    int Index() const { return _index; }
    void SetIndex(int index) { _index = index; }
    engine::Vector2 AnchorPosition() const { return _anchorPosition; }
    void SetAnchorPosition(engine::Vector2 position) { _anchorPosition = position; }
    // The tile sits in a slot.
    bool Moved() const { return _holderTile != nullptr; }
    bool Original() const { return _original; }
    void SetOriginal(bool original) { _original = original; }
    HolderTile* GetHolderTile() const { return _holderTile; }
    const std::string& Letter() const { return _letter; }
    // Also writes the label.
    void SetLetter(const std::string& letter);
    // false once faded out.
    bool Visible() const { return _visible; }

    // A fresh, visible filler tile at its home place: no letter, no slot, index -1,
    // opaque colours, interactable, scale 1. Any animation of the tile stops.
    void Init();
    // Links the tile and the slot both ways, takes the slot's marker, then moves there:
    // fast at once (no sound), else over 0.3 s with LetterAdd. The callback runs when
    // the move is done. Nothing at all (no callback) when the tile already sits.
    void MoveAndSit(HolderTile* holderTile, bool fast, std::function<void()> callback);
    // Unlinks and moves home: fast at once, else over 0.3 s with LetterRemove.
    void GoBack(bool fast, std::function<void()> callback);
    // Fades the tile out for good (fast: at once, else over 0.5 s); it stops reacting
    // at once.
    void Hide(bool fast);
    // Folds the tile's height to 0 over 0.2 s.
    void HideWithScale();
    // Red letter for a moment: 0.1 s to red, 0.3 s pause, 0.1 s back.
    void ShowAsWrong();
    // A quick sideways wobble of a tile in a slot, with the red flash of a wrong answer.
    void Shake();
    // Acts exactly like a tap on the tile.
    void OnButtonClick();
    // Asks the controller to put this tile into slot `index`.
    void OnButtonClick(int index);

protected:
    void Awake() override;

private:
    void Track(engine::TweenPtr tween);
    // The callback of an animated move, when its 0.3 s are over.
    void ScheduleLanding(std::function<void()> callback);
    void KillTweens(std::vector<engine::TweenPtr>& tweens);
    void SetFaceColor(engine::Color face);

    engine::Node* _rt = nullptr;
    int _index = -1;
    std::string _letter;
    bool _visible = true;
    bool _original = false;
    HolderTile* _holderTile = nullptr;
    engine::Vector2 _anchorPosition;
    engine::Color _edgeColor;
    std::vector<engine::TweenPtr> _moveTweens;   // position and scale
    std::vector<engine::TweenPtr> _colorTweens;  // fade and wrong flash
    std::vector<engine::TweenPtr> _landings;     // callbacks of animated moves
};

}  // namespace game
