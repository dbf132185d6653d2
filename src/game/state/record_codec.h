#pragma once
// The byte format of the record files.
//
//   offset  size  content
//   0       4     magic "QBRC"
//   4       2     record kind, little-endian: 1 LocalData, 2 RemoteData, 3 GameData
//   6       2     format version, little-endian (kRecordFormatVersion)
//   8       4     payload length N, little-endian
//   12      N     payload: the record's fields in their declared order
//   12+N    4     CRC-32 (IEEE 802.3, as zlib computes it) of bytes 0 .. 12+N-1
//
// Field encodings inside the payload (all integers little-endian):
//   32-bit integer, enumeration   4 bytes, two's complement (an enumeration by value)
//   64-bit integer                8 bytes, two's complement
//   flag                          1 byte, 0 or 1
//   text                          4-byte byte count, then the UTF-8 bytes
//   array                         4-byte element count, then the elements
//
// GameData: GameIndex, TileList (count 20, each Letter, Visible, Original,
// HolderIndex), LevelType, Updated. LocalData: UserId, AuthPlatform, CoinCount,
// Language, StopAd, PaidAhead (count, then pack value and position of each; from
// version 2), AppliedPurchases (array of texts; from version 3),
// Claims (count, then name text and 64-bit value of each; from version 4). RemoteData: StartingCoinAmount,
// ExposeALetterCost, RemoveLettersCost, QuickSolveCost, HiddenCoinsInterval, RollForCoinsAmount, CriticalUpdate,
// KeyInterval, ChestInterval, IdleCoinCap, SaleScreen.
//
// Decoding accepts only a file that is exactly one such record of the expected kind
// and version with a matching checksum, whose flags are 0 or 1, whose enumerations name
// a member and whose TileList has 20 nodes; anything else is refused with a reason.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/state/records.h"

namespace game {

// Version 2 adds LocalData's PaidAhead, version 3 its AppliedPurchases, version 4 its
// Claims; older files are still read.
inline constexpr uint16_t kRecordFormatVersion = 4;

enum class RecordKind : uint16_t { LOCAL_DATA = 1, REMOTE_DATA = 2, GAME_DATA = 3 };

uint32_t Crc32(std::string_view bytes);

std::string EncodeRecord(const LocalData& data);
std::string EncodeRecord(const RemoteData& data);
std::string EncodeRecord(const GameData& data);

// On failure `whyNot` (when given) says what was wrong. A GameData file must name the
// pack of `expected`.
std::optional<LocalData> DecodeRecord(std::string_view bytes, const LocalData& expected, std::string* whyNot = nullptr);
std::optional<RemoteData> DecodeRecord(std::string_view bytes, const RemoteData& expected,
                                       std::string* whyNot = nullptr);
std::optional<GameData> DecodeRecord(std::string_view bytes, const GameData& expected, std::string* whyNot = nullptr);

}  // namespace game
