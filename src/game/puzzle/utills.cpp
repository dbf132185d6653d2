#include "game/puzzle/utills.h"

#include "engine/text/utf8.h"

namespace game {

std::string Utills::Shuffle(const std::string& str) {
    std::vector<std::string> letters = engine::SplitCodePoints(str);
    // A fresh generator per call; seeded from the engine's source so that a run started
    // with --seed deals the same trays again.
    engine::Random random(engine::Random::Main().NextU64());
    for (int m = static_cast<int>(letters.size()); m >= 2; --m) {
        int j = random.IntExclusive(0, m);
        std::swap(letters[static_cast<size_t>(j)], letters[static_cast<size_t>(m - 1)]);
    }
    std::string out;
    out.reserve(str.size());
    for (const auto& l : letters) out += l;
    return out;
}

}  // namespace game
