#pragma once
// Layout of the reward screens of the puzzle screen, in the 800 x 1280 reference space
// (y up, positions from the parent's centre): the full-screen panels between puzzles
// (below the top bar, which stays in view so the player sees the coins land), the two
// dialogs of the play screen, and the play screen's reward buttons on the clue card.
#include "engine/scene/node.h"

namespace game {

class PlayPanel;
class LevelUpPanel;
class RollCoinPanel;
class ChestRoomPanel;
class SingleChestPanel;
class DailyRewardDialog;
class IdleCoinDialog;

// On the clue card: the key bar "KeyPanel" (top left), the hidden-chest icon
// "ChestPanel" (top right), the free-coin button "FreeCoinPanel" (bottom left) and the
// idle-coin button "IdleCoinButton" (bottom right). Their screens are wired later
// (WireRewardScreens).
void BuildPlayRewardButtons(engine::Node* playNode, PlayPanel& play);

// "LevelUpPanel": the new level, a burst and "RewardButton" (inactive).
LevelUpPanel* BuildLevelUpLayout(engine::Node* screen);
// "RollCoinPanel": title, four gift boxes "Gift0".."Gift3", the jackpot's backdrop,
// prompt, "WatchButton" and "ContinueButton" (inactive).
RollCoinPanel* BuildRollCoinLayout(engine::Node* screen);
// "ChestRoomPanel": the best reward, the room's keys, nine chests "Chest0".."Chest8",
// the choose prompt and the more-keys view with "WatchButton" and "LeaveButton"
// (inactive).
ChestRoomPanel* BuildChestRoomLayout(engine::Node* screen);
// "SingleChestPanel": the hidden chest's offer with "WatchButton" and "CloseButton"
// (inactive).
SingleChestPanel* BuildSingleChestLayout(engine::Node* screen);
// "DailyRewardDialog": five days with their ticks, "RollButton" and "CloseButton".
DailyRewardDialog* BuildDailyRewardLayout(engine::Node* screen);
// "IdleCoinDialog": the coins so far, the ring, "WatchVideoButton" and "CloseButton".
IdleCoinDialog* BuildIdleCoinLayout(engine::Node* screen);

// Points the play screen's reward buttons at their screens.
void WireRewardScreens(PlayPanel& play, ChestRoomPanel* room, SingleChestPanel* chest, DailyRewardDialog* daily,
                       IdleCoinDialog* idle, RollCoinPanel* roll);

}  // namespace game
