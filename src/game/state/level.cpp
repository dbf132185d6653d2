/*
 * Appends picture names after erasing ".webp" repeatedly, so ".we.webpbp" ends up empty.
 */
#include "game/state/level.h"

namespace game {

void Level::AddImage(std::string img) {
    static const std::string ending = ".webp";
    for (size_t at; (at = img.find(ending)) != std::string::npos;) img.erase(at, ending.size());
    images.push_back(std::move(img));
}

}  // namespace game
