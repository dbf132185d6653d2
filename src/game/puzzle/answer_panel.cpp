/*
 * Turns an answer text into a row or two of letter slots and judges the tiles placed in them.
 * Awake fills a pool of hidden slots once, and each LoadAnswer hides them all and takes out as
 * many as the answer has letters. The slot list and the list of expected letters grow together, so
 * one index serves both, and the completeness check and the hint lookup depend on that. Awake must
 * have run before an answer is loaded, or there are no slots to hand out.
 */
#include "game/puzzle/answer_panel.h"

#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/text/utf8.h"
#include "game/puzzle/letter_tile.h"
#include "game/state/config.h"
#include "game/ui/audio_manager.h"

namespace game {

namespace {

// Code points of one row; a space past the first one (the level data has none) is
// laid out as a blank cell.
struct Rows {
    std::vector<std::string> first, second;
    bool twoRows = false;
};

// The first space only switches rows and takes no cell itself. "AB CD E" gives A, B in the first
// row and C, D, "^", E in the second.
Rows SplitRows(std::string_view answer) {
    Rows rows;
    bool extraSpaceLogged = false;
    for (auto& cp : engine::SplitCodePoints(answer)) {
        if (cp == " ") {
            if (!rows.twoRows) {
                rows.twoRows = true;
                continue;
            }
            if (!extraSpaceLogged) {
                engine::Log::Error("answer \"" + std::string(answer) +
                                   "\" has more than one space; the later ones are blank cells");
                extraSpaceLogged = true;
            }
            cp = "^";
        }
        (rows.twoRows ? rows.second : rows.first).push_back(std::move(cp));
    }
    return rows;
}

}  // namespace

AnswerPanel::AnswerPanel(Template holderTileTemplate, engine::Vector2 cellSize, engine::Vector2 spacing)
    : HolderTileTemplate(std::move(holderTileTemplate)), CellSize(cellSize), Spacing(spacing) {}

void AnswerPanel::Awake() {
    if (!HolderTileTemplate) {
        engine::Log::Error("AnswerPanel has no slot template; the answer area stays empty");
        return;
    }
    for (int i = 0; i < kPoolSize; ++i) {
        HolderTile* slot = HolderTileTemplate(GetNode());
        if (!slot) continue;
        // Hidden means free: TakeFromPool looks at nothing but visibility, so a slot left visible
        // here could never be handed out.
        slot->SetVisible(false);
        _holderTilePool.push_back(slot);
    }
}

std::vector<std::string> AnswerPanel::LettersOf(std::string_view answer) {
    std::vector<std::string> letters;
    for (auto& cp : engine::SplitCodePoints(answer))
        if (cp != " " && cp != "^") letters.push_back(std::move(cp));
    // The same limit that LoadAnswer meets when it lays out slots, so both keep the same leading
    // letters of a long answer.
    if (letters.size() > static_cast<size_t>(kPoolSize)) {
        engine::Log::Error("answer \"" + std::string(answer) + "\" has " + std::to_string(letters.size()) +
                           " letters; only the first " + std::to_string(kPoolSize) + " are played");
        letters.resize(kPoolSize);
    }
    return letters;
}

float AnswerPanel::FitScale(std::string_view answer, float panelWidth) const {
    Rows rows = SplitRows(answer);
    auto width = [this](size_t n) {
        return n == 0 ? 0.0f : CellSize.x * static_cast<float>(n) + Spacing.x * static_cast<float>(n - 1);
    };
    bool shrink = rows.first.size() > 10 || (rows.twoRows && rows.second.size() > 10);
    if (!shrink || panelWidth <= 0) return 1;
    size_t m = std::max(rows.first.size(), rows.second.size());
    // The longer row sets the scale for both. With a panel of 1000 units, a row of 1300 gives 2 -
    // 1.3 = 0.7, a row of 1800 gives the floor of 0.45 instead of 0.2, and a row of 2500 gives 1 /
    // 2.5 = 0.4.
    const float over = width(m) / panelWidth;
    // The straight shrink reaches zero at twice the panel's width; very long rows stop
    // at a readable minimum, or at the scale that just fits when even that is too wide.
    return std::max(2 - over, std::min(kMinFitScale, 1 / over));
}

HolderTile* AnswerPanel::TakeFromPool() const {
    for (HolderTile* slot : _holderTilePool)
        if (!slot->Visible()) return slot;
    return nullptr;
}

void AnswerPanel::Load() { LoadAnswer(Config::Instance().CurrentLevel().answer); }

void AnswerPanel::LoadAnswer(const std::string& answer) {
    // Returns the previous answer's slots to the pool; without this the new answer would run short
    // of free ones.
    for (HolderTile* slot : _holderTilePool) slot->SetVisible(false);
    _holderList.clear();
    _originalAnswer.clear();
    _originalLetters.clear();
    _loadedAnswer = answer;

    const float panelWidth = GetNode()->Size().x;
    Rows rows = SplitRows(answer);
    auto width = [this](size_t n) {
        return n == 0 ? 0.0f : CellSize.x * static_cast<float>(n) + Spacing.x * static_cast<float>(n - 1);
    };
    const float s = FitScale(answer, panelWidth);

    float y = rows.twoRows ? CellSize.y * 0.5f : 0.0f;
    auto walk = [&](const std::vector<std::string>& row) {
        // Starts at the row's left edge, while a slot is positioned half a cell further in. Three
        // cells 100 wide with spacing 10 make a row of 320, so x starts at -160 and the slots sit
        // at -110, 0 and 110.
        float x = -width(row.size()) / 2;
        for (const std::string& cp : row) {
            if (cp != "^") {
                HolderTile* slot = _holderList.size() < static_cast<size_t>(kPoolSize) ? TakeFromPool() : nullptr;
                if (!slot) {
                    engine::Log::Error("answer \"" + answer + "\" needs more than " + std::to_string(kPoolSize) +
                                       " slots; letter " + cp + " has none");
                } else {
                    _originalAnswer += cp;
                    _originalLetters.push_back(cp);
                    slot->Init();
                    // The size before push_back is this slot's letter position; blank cells are
                    // not counted in it.
                    slot->SetIndex(static_cast<int>(_holderList.size()));
                    // Also marks the slot as taken, so the next TakeFromPool passes over it.
                    slot->SetVisible(true);
                    slot->SetLetter(cp);
                    slot->SetScale(s);
                    _holderList.push_back(slot);
                    slot->GetNode()->SetAnchoredPosition({x + CellSize.x * 0.5f, y});
                }
            }
            // Blank cells and letters left without a slot still advance x, which keeps the later
            // letters in their columns.
            x += CellSize.x + Spacing.x;
        }
    };
    walk(rows.first);
    if (rows.twoRows) {
        y -= CellSize.y + Spacing.y;
        walk(rows.second);
    }
    // Positions above are in unscaled units, because the scale is applied here to the whole panel.
    GetNode()->SetLocalScale({s, s, s});
    PlaceMarkers();
}

void AnswerPanel::PlaceMarkers() {
    Config& config = Config::Instance();
    if (!config.GameData || _holderList.empty()) return;
    NativeData prefs;
    const int g = config.GameData->GameIndex;
    engine::Random& random = engine::Random::Main();

    // A missing entry reads as -1, which matches no index from zero up.
    if (g == prefs.GetKey(PrefKeys::NEXT_KEY, -1)) {
        std::vector<HolderTile*> free;
        for (HolderTile* slot : _holderList)
            if (!slot->Filled()) free.push_back(slot);
        if (!free.empty())
            free[static_cast<size_t>(random.IntExclusive(0, static_cast<int>(free.size())))]->SetKeyVisible(true);
    }
    // Runs after the key so that the key's slot can be left out; if that was the only free slot,
    // no chest is shown.
    if (g == prefs.GetKey(PrefKeys::NEXT_CHEST, -1)) {
        std::vector<HolderTile*> free;
        for (HolderTile* slot : _holderList)
            if (!slot->Filled() && !slot->KeyVisible()) free.push_back(slot);
        if (!free.empty())
            free[static_cast<size_t>(random.IntExclusive(0, static_cast<int>(free.size())))]->SetChestVisible(true);
    }
}

HolderTile* AnswerPanel::GetEmptyHolderTile() const {
    for (HolderTile* slot : _holderList)
        if (!slot->Filled()) return slot;
    return nullptr;
}

HolderTile* AnswerPanel::GetHolderTileByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(_holderList.size())) {
        engine::Log::Error("the answer \"" + _originalAnswer + "\" has no slot " + std::to_string(index));
        return nullptr;
    }
    return _holderList[static_cast<size_t>(index)];
}

std::string AnswerPanel::GetPlacedString() const {
    std::string placed;
    for (HolderTile* slot : _holderList)
        if (slot->Filled()) placed += slot->GetLetterTile()->Letter();
    return placed;
}

bool AnswerPanel::IsComplete() {
    std::string placed = GetPlacedString();
    if (placed == _originalAnswer) return true;
    // Past this line every slot holds a tile, so the loop below can use GetLetterTile without
    // checking Filled.
    if (GetEmptyHolderTile()) return false;
    for (HolderTile* slot : _holderList) {
        slot->GetLetterTile()->ShowAsWrong();
        slot->GetLetterTile()->Shake();
    }
    PlaySound(AudioManager::Names::Incorrect);
    return false;
}

void AnswerPanel::SetAsSolved() {
    for (HolderTile* slot : _holderList) slot->SetAsSolved();
}

// Scans from the left and stops at the first slot that is empty or wrong. For CAT with C and O
// placed, it stops at index 1, sends O back and returns "A".
std::string AnswerPanel::GetMisplacedOriginalLetter() {
    if (_holderList.empty()) {
        engine::Log::Error("GetMisplacedOriginalLetter: no answer is laid out");
        return "";
    }
    size_t i = 0;
    for (; i < _holderList.size(); ++i) {
        HolderTile* slot = _holderList[i];
        if (!slot->Filled()) break;
        if (slot->GetLetterTile()->Letter() != _originalLetters[i]) {
            slot->GetLetterTile()->OnButtonClick();
            break;
        }
    }
    // Reached with i at the end only when every letter is right; falling back to the first letter
    // keeps the index inside the list.
    if (i == _holderList.size()) i = 0;
    return _originalLetters[i];
}

// Tiles that already sit in their right place go back too, since only Filled is tested.
void AnswerPanel::BackAllMisplacedOriginalLetter() {
    for (HolderTile* slot : _holderList)
        if (slot->Filled()) slot->GetLetterTile()->OnButtonClick();
}

}  // namespace game
