/*
 * Runs the letter tray for one puzzle after another and keeps the progress record in step with it.
 * Awake makes the tiles once; each load reuses them, either putting back the saved state or
 * dealing letters to shuffled places. The tiles hold the live state, which
 * UpdateLetterTileGameData copies into GameData. Hints, quick solve and Restore all seat tiles
 * through OnButtonClick. HideWithAnimation folds the board away, and the next LoadAnswer brings it
 * back.
 */
#include "game/puzzle/tray_panel.h"

#include <algorithm>
#include <numeric>

#include "engine/platform/log.h"
#include "engine/text/utf8.h"
#include "engine/tween/tweens.h"
#include "game/puzzle/answer_panel.h"
#include "game/puzzle/holder_tile.h"
#include "game/puzzle/utills.h"
#include "game/state/config.h"
#include "game/state/storage_manager.h"

namespace game {

TrayPanel::TrayPanel(Template letterTileTemplate, engine::Vector2 cellSize, engine::Vector2 spacing)
    : LetterTileTemplate(std::move(letterTileTemplate)), CellSize(cellSize), Spacing(spacing) {}

// Fills two rows of ten from the left edge, one above and one below y = 0: a cell height of 70 and
// a spacing of 8 put the row centres at 35 and -43. Stopping early leaves _tileList short, and
// LoadAnswer then refuses to deal.
void TrayPanel::Awake() {
    if (!LetterTileTemplate) {
        engine::Log::Error("TrayPanel has no tile template; the tray stays empty");
        return;
    }
    const float left = -GetNode()->Size().x / 2;
    float x = left, y = 0;
    for (int k = 0; k < kTileCount; ++k) {
        LetterTile* tile = LetterTileTemplate(GetNode());
        if (!tile) {
            engine::Log::Error("the tile template made no tile; the tray is short");
            return;
        }
        engine::Vector2 at{x + CellSize.x * 0.5f, y + CellSize.y * 0.5f};
        tile->GetNode()->SetAnchoredPosition(at);
        tile->SetAnchorPosition(at);
        _tileList.push_back(tile);
        if (k == 9) {
            y -= CellSize.y + Spacing.y;
            x = left;
        } else {
            x += CellSize.x + Spacing.x;
        }
    }
}

void TrayPanel::Load() { LoadAnswer(Config::Instance().CurrentLevel().answer); }

void TrayPanel::LoadAnswer(const std::string& answer) {
    // Deal and Restore index _tileList by place without a check of their own, so a short tray must
    // stop here.
    if (_tileList.size() != static_cast<size_t>(kTileCount)) {
        engine::Log::Error("the tray has " + std::to_string(_tileList.size()) + " tiles; nothing is dealt");
        return;
    }
    _answerLetters = AnswerPanel::LettersOf(answer);
    if (Board) {
        // A fold still running would go on writing the scale after the reset and flatten the board
        // again.
        if (_boardFold) _boardFold->Kill();
        Board->SetLocalScale({1, 1, 1});
    }
    const auto& progress = Config::Instance().GameData;
    if (progress && progress->Updated && SavedTrayFits(progress->TileList))
        Restore();
    else
        Deal();
}

bool TrayPanel::SavedTrayFits(const TileArray& saved) const {
    // The answer tiles of the record must carry the answer's letters, none of them faded;
    // anything else (a record of another answer, a damaged one) would leave a puzzle that
    // cannot be solved.
    std::vector<std::string> carried;
    bool fadedAnswerTile = false;
    for (const LetterNode& node : saved) {
        if (!node.Original) continue;
        carried.push_back(node.Letter);
        fadedAnswerTile |= !node.Visible;
    }
    // Sorting both lists makes places irrelevant but keeps counts: for BOOK the record needs
    // exactly two O answer tiles, so one or three are refused.
    std::vector<std::string> wanted = _answerLetters;
    std::sort(carried.begin(), carried.end());
    std::sort(wanted.begin(), wanted.end());
    if (carried == wanted && !fadedAnswerTile) return true;
    std::string letters;
    for (const std::string& l : carried) letters += l;
    engine::Log::Error("the saved tray (answer tiles \"" + letters + "\"" + (fadedAnswerTile ? ", some faded" : "") +
                       ") does not fit the answer; a fresh tray is dealt");
    return false;
}

void TrayPanel::Restore() {
    // A copy, because seating a tile can solve the puzzle and change the record while the loops
    // below still read it.
    const TileArray saved = Config::Instance().GameData->TileList;
    // Every tile is back on its place before any is seated: the seat that completes the
    // answer solves the puzzle at once, and the solved view must find the whole tray.
    for (size_t i = 0; i < saved.size(); ++i) {
        LetterTile* tile = _tileList[i];
        const LetterNode& node = saved[i];
        tile->Init();
        tile->SetIndex(static_cast<int>(i));
        tile->SetLetter(node.Letter);
        tile->SetOriginal(node.Original);
        if (!node.Visible) tile->Hide(true);
    }
    for (size_t i = 0; i < saved.size(); ++i)
        if (saved[i].HolderIndex >= 0) _tileList[i]->OnButtonClick(saved[i].HolderIndex);
    // A record saved for another answer can name slots this answer does not have (or
    // one slot twice); such tiles stayed in the tray, and the record is made to say so.
    bool mismatch = false;
    for (size_t i = 0; i < saved.size(); ++i) {
        int wanted = saved[i].HolderIndex;
        if (wanted < 0) continue;
        LetterTile* tile = _tileList[i];
        if (tile->Moved() && tile->GetHolderTile()->Index() == wanted) continue;
        engine::Log::Error("saved tile " + std::to_string(i) + " (" + saved[i].Letter + ") names slot " +
                           std::to_string(wanted) + ", which it cannot take; it goes back to the tray");
        mismatch = true;
    }
    // A restore that solved the puzzle has already saved the next level's fresh record.
    const auto& progress = Config::Instance().GameData;
    // Updated is read from the current record, not from the copy, so that the tiles are not
    // written over a record that has replaced it.
    if (mismatch && progress && progress->Updated) UpdateLetterTileGameData();
}

// places is a permutation of 0 to 19 used from the front: with a five-letter answer, places[0] to
// places[4] receive answer tiles and the other fifteen places receive fillers. SetIndex is given
// the tray place, not the dealing order.
void TrayPanel::Deal() {
    std::vector<int> places(kTileCount);
    std::iota(places.begin(), places.end(), 0);
    Utills::Shuffle(places);
    size_t next = 0;

    for (const std::string& letter : _answerLetters) {
        LetterTile* tile = _tileList[static_cast<size_t>(places[next])];
        tile->Init();
        tile->SetLetter(letter);
        tile->SetOriginal(true);
        tile->SetIndex(places[next]);
        ++next;
    }
    // No two fillers are alike, but a filler may equal an answer letter, so a search for an answer
    // tile must test Original() as well as the letter. The 26 letters would fill even all twenty
    // places.
    std::vector<std::string> fillers = engine::SplitCodePoints(Utills::Shuffle(kFillerAlphabet));
    for (size_t f = 0; next < places.size() && f < fillers.size(); ++f, ++next) {
        LetterTile* tile = _tileList[static_cast<size_t>(places[next])];
        tile->Init();
        tile->SetLetter(fillers[f]);
        tile->SetIndex(places[next]);
    }
    UpdateLetterTileGameData();
}

// The record in memory is updated even when no StorageManager is there to write it out. Slot -1
// marks a tile in the tray, which Restore leaves unseated.
void TrayPanel::UpdateLetterTileGameData() {
    auto& progress = Config::Instance().GameData;
    if (!progress) {
        engine::Log::Error("UpdateLetterTileGameData: no progress record is loaded; the tray is not saved");
        return;
    }
    TileArray list{};
    for (size_t i = 0; i < _tileList.size() && i < list.size(); ++i) {
        const LetterTile* tile = _tileList[i];
        list[i] = {tile->Letter(), tile->Visible(), tile->Original(),
                   tile->Moved() ? tile->GetHolderTile()->Index() : -1};
    }
    progress->TileList = list;
    if (StorageManager::Instance)
        StorageManager::Instance->SaveGameData(false);
    else
        engine::Log::Error("UpdateLetterTileGameData: no StorageManager; the tray is not saved");
}

void TrayPanel::MoveTileToHolder(LetterTile* lTile, HolderTile* hTile, bool fast, std::function<void()> callback) {
    if (!lTile) return;
    if (lTile->Moved())
        lTile->GoBack(false, std::move(callback));
    else
        lTile->MoveAndSit(hTile, fast, std::move(callback));
}

// Tiles still in the tray are tried first, so a letter that occurs twice does not pull a seated
// tile out while its twin is free. Without a match nothing happens.
void TrayPanel::FindLetterAndClick(const std::string& letter) {
    for (LetterTile* tile : _tileList) {
        if (tile->Original() && !tile->Moved() && tile->Letter() == letter) {
            tile->OnButtonClick();
            return;
        }
    }
    for (LetterTile* tile : _tileList) {
        if (tile->Original() && tile->Moved() && tile->Letter() == letter) {
            tile->GoBack(true, nullptr);
            tile->OnButtonClick();
            return;
        }
    }
}

namespace {
// Shared by the two functions below, so that HasRemovableFiller is true exactly when a removal
// would find a candidate.
bool RemovableFiller(const LetterTile* tile) { return !tile->Original() && !tile->Moved() && tile->Visible(); }
}  // namespace

bool TrayPanel::HasRemovableFiller() const { return std::any_of(_tileList.begin(), _tileList.end(), RemovableFiller); }

bool TrayPanel::RemoveWrongTileByPercent(float percent) {
    std::vector<LetterTile*> candidates;
    for (LetterTile* tile : _tileList)
        if (RemovableFiller(tile)) candidates.push_back(tile);
    const size_t c = candidates.size();
    bool removed = c > 0;
    if (removed) {
        // The + 1 removes a tile even for a tiny share, and min caps the count: 12 candidates at
        // 0.3 give 3 + 1 = 4, while at 1.0 the 13 is cut to 12.
        size_t n = static_cast<size_t>(static_cast<float>(c) * percent) + 1;
        for (size_t i = 0; i < std::min(n, c); ++i) candidates[i]->Hide(false);
    }
    UpdateLetterTileGameData();
    return removed;
}

// All seated tiles are sent home first, then each letter in answer order taps the first free
// answer tile that matches into the slot of that number. Skipping Moved() tiles gives a doubled
// letter a different tile for each slot.
void TrayPanel::PlaceAllTiles() {
    for (LetterTile* tile : _tileList)
        if (tile->Moved()) tile->GoBack(true, nullptr);
    for (size_t i = 0; i < _answerLetters.size(); ++i) {
        for (LetterTile* tile : _tileList) {
            if (tile->Original() && !tile->Moved() && tile->Letter() == _answerLetters[i]) {
                tile->OnButtonClick(static_cast<int>(i));
                break;
            }
        }
    }
}

void TrayPanel::HideWithAnimation() {
    if (Board) {
        engine::Node* board = Board;
        // Only the height shrinks, from its current value to 0. The handle is kept so that
        // LoadAnswer can stop the fold.
        _boardFold = engine::Tweens::To([board] { return board->LocalScale().y; },
                                        [board](float y) {
                                            board->SetLocalScale({1, y, 1});
                                        },
                                        0.0f, LetterTile::kFoldSeconds)
                         ->SetTarget(board);
    }
    for (LetterTile* tile : _tileList) {
        if (tile->Moved())
            tile->Hide(true);
        else
            tile->HideWithScale();
    }
}

}  // namespace game
