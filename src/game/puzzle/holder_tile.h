#pragma once
// One answer slot. It knows the letter that belongs in it, the tile that sits in it
// and whether it carries the key or the chest marker; a tile sitting down on a marked
// slot takes the marker (Consume), which the slot announces through OnKeyConsume and
// OnChestConsume with the marker image's node, whose world position is where a flying
// key or chest starts.
#include <string>

#include "engine/event/event.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class LetterTile;

class HolderTile : public engine::Component {
public:
    // Class-wide: the key bar and the hidden chest listen.
    static inline engine::Event<engine::Node*> OnKeyConsume;
    static inline engine::Event<engine::Node*> OnChestConsume;

    // The slot's parts as the screen layout builds them.
    struct Parts {
        engine::Image* BackgroundImage = nullptr;  // white while playing, gold when solved
        engine::Image* KeyImage = nullptr;
        engine::Image* ChestImage = nullptr;
        engine::Text* LabelText = nullptr;  // the letter once solved
        engine::Node* Shadow = nullptr;     // optional: follows the background's visibility
    };

    HolderTile() = default;
    explicit HolderTile(const Parts& parts);

    engine::Image* BackgroundImage = nullptr;
    engine::Image* KeyImage = nullptr;
    engine::Image* ChestImage = nullptr;
    engine::Text* LabelText = nullptr;

    int Index() const { return _index; }
    void SetIndex(int index) { _index = index; }
    float Scale() const { return _scale; }
    void SetScale(float scale) { _scale = scale; }
    LetterTile* GetLetterTile() const { return _letterTile; }
    void SetLetterTile(LetterTile* tile) { _letterTile = tile; }
    const std::string& Letter() const { return _letter; }
    void SetLetter(std::string letter) { _letter = std::move(letter); }
    bool Filled() const { return _letterTile != nullptr; }
    bool Visible() const;
    void SetVisible(bool visible);
    // true hides the face (a blank cell), false shows it.
    void SetIsSpace(bool space);
    bool KeyVisible() const;
    void SetKeyVisible(bool visible);
    bool ChestVisible() const;
    void SetChestVisible(bool visible);

    // Back to an empty playing slot: index -1, no tile, no markers, no label, white face.
    void Init();
    // A tile sits down: a shown key, then a shown chest, is hidden and announced. Once
    // hidden a marker stays hidden, so it fires once.
    void Consume();
    // Gold face with the slot's letter.
    void SetAsSolved();

protected:
    void Awake() override;

private:
    engine::Node* _shadow = nullptr;
    int _index = -1;
    LetterTile* _letterTile = nullptr;
    std::string _letter;
    float _scale = 1;
};

}  // namespace game
