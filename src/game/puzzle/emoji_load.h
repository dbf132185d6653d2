#pragma once
// One clue picture: loads "Emojis/<name>.webp" from the game's assets onto the image of
// its object. A picture that is missing or is not a WebP file shows a neutral
// placeholder, and its name is logged once.
#include <string>

#include "engine/scene/component.h"

namespace game {

class EmojiLoad : public engine::Component {
public:
    // The asset path of a picture name ("1f355" -> "Emojis/1f355.webp").
    static std::string PicturePath(const std::string& imgFile);

    void Load(const std::string& imgFile);
};

}  // namespace game
