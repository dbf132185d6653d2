#pragma once
// One puzzle of a level pack.
#include <string>
#include <vector>

namespace game {

struct Level {
    Level(std::string answer_, std::string category_) : answer(std::move(answer_)), category(std::move(category_)) {}

    // Appends a picture name with every ".webp" taken out.
    void AddImage(std::string img);

    std::string answer;
    std::string category;
    std::vector<std::string> images;
};

}  // namespace game
