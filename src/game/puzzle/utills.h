#pragma once
// The two shuffles of the game: the tray's filler letters and tray places, and the
// coin roll's list of amounts.
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/random.h"

namespace game {

class Utills {
public:
    // A new string with the code points of `str` in random order (Fisher-Yates from the
    // end, drawn from a fresh generator). "ÄBC" stays three letters long.
    static std::string Shuffle(const std::string& str);

    // Shuffles the list in place: for every i, swaps element i with a uniformly chosen
    // element of [i, count), drawn from the engine's random source.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        engine::Random& random = engine::Random::Main();
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i) {
            int j = random.IntExclusive(i, count);
            std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
    }
};

}  // namespace game
