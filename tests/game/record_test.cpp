#include <gtest/gtest.h>

#include "game/state/record_codec.h"

using namespace game;

namespace {

LocalData SampleLocal() {
    LocalData d;
    d.UserId = "user-Ä-42";
    d.AuthPlatform = "fb";
    d.CoinCount = -5;
    d.Language = LangType::IT;
    d.StopAd = 1;
    d.PaidAhead = {{LevelType::EN, 12}, {LevelType::BEST_OF_2019, 300}};
    d.AppliedPurchases = {"sandbox-1", "txn-Ü-2"};
    d.Claims = {{"daily_taken_at", 1'767'225'600}, {"keys", 2}, {"room_keys", -1}};
    return d;
}

RemoteData SampleRemote() {
    RemoteData d;
    d.StartingCoinAmount = 250;
    d.ExposeALetterCost = 1;
    d.RemoveLettersCost = 2;
    d.QuickSolveCost = 3;
    d.HiddenCoinsInterval = 4;
    d.RollForCoinsAmount = {7, -8, 9, 10, 11, 2147483647};
    d.CriticalUpdate = 6;
    d.KeyInterval = 7;
    d.ChestInterval = 8;
    d.IdleCoinCap = 9;
    d.SaleScreen = 4102444800LL;  // past 2^31
    return d;
}

GameData SampleGame() {
    GameData d(LevelType::BEST_OF_2018);
    d.GameIndex = 123;
    for (int i = 0; i < kTileCount; ++i)
        d.TileList[i] = {i % 3 ? "É" : "Ñ", i % 2 == 0, i % 5 == 0, i % 4 == 0 ? -1 : i};
    d.Updated = true;
    return d;
}

template <class T>
void ExpectEveryDamageRefused(const T& sample) {
    const std::string bytes = EncodeRecord(sample);
    // Every shorter prefix, one extra byte, and every single flipped byte.
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(DecodeRecord(std::string_view(bytes).substr(0, n), sample).has_value()) << "cut to " << n;
    EXPECT_FALSE(DecodeRecord(bytes + '\0', sample).has_value());
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::string damaged = bytes;
        damaged[i] = static_cast<char>(damaged[i] ^ 0x40);
        std::string why;
        EXPECT_FALSE(DecodeRecord(damaged, sample, &why).has_value()) << "byte " << i;
        EXPECT_FALSE(why.empty());
    }
}

// Re-frames a payload with a correct header and checksum, to reach the field checks.
std::string Reframe(std::string bytes) {
    bytes.resize(bytes.size() - 4);
    uint32_t crc = Crc32(bytes);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xff));
    return bytes;
}

}  // namespace

TEST(RecordCodec, RecordsRoundTripUnchanged) {
    EXPECT_EQ(DecodeRecord(EncodeRecord(SampleLocal()), LocalData{}), SampleLocal());
    EXPECT_EQ(DecodeRecord(EncodeRecord(SampleRemote()), RemoteData{}), SampleRemote());
    EXPECT_EQ(DecodeRecord(EncodeRecord(SampleGame()), GameData(LevelType::BEST_OF_2018)), SampleGame());
    EXPECT_EQ(DecodeRecord(EncodeRecord(LocalData{}), LocalData{}), LocalData{});
    RemoteData emptyRoll;
    emptyRoll.RollForCoinsAmount.clear();
    EXPECT_EQ(DecodeRecord(EncodeRecord(emptyRoll), RemoteData{}), emptyRoll);
}

TEST(RecordCodec, HeaderNamesKindAndVersionAndTheChecksumIsCrc32) {
    std::string bytes = EncodeRecord(LocalData{});
    EXPECT_EQ(bytes.substr(0, 4), "QBRC");
    EXPECT_EQ(bytes[4], 1);  // LocalData
    EXPECT_EQ(bytes[6], static_cast<char>(kRecordFormatVersion));
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);  // the standard check value
}

TEST(RecordCodec, DamagedFilesAreRefused) {
    ExpectEveryDamageRefused(SampleLocal());
    ExpectEveryDamageRefused(SampleRemote());
    ExpectEveryDamageRefused(SampleGame());
}

TEST(RecordCodec, WellFramedButWrongContentIsRefused) {
    std::string why;
    // Another kind of record under this name.
    EXPECT_FALSE(DecodeRecord(EncodeRecord(SampleLocal()), RemoteData{}, &why).has_value());
    EXPECT_NE(why.find("kind"), std::string::npos) << why;
    // Another pack's progress in this pack's file.
    EXPECT_FALSE(DecodeRecord(EncodeRecord(SampleGame()), GameData(LevelType::FR), &why).has_value());
    EXPECT_NE(why.find("pack"), std::string::npos) << why;

    // A flag byte other than 0 or 1 (the last payload byte is Updated).
    std::string bytes = EncodeRecord(SampleGame());
    bytes[bytes.size() - 5] = 2;
    EXPECT_FALSE(DecodeRecord(Reframe(bytes), SampleGame(), &why).has_value());
    EXPECT_NE(why.find("flag"), std::string::npos) << why;

    // A language outside the enumeration (with nothing paid ahead, no purchase and no
    // claim on record, the Language field sits 20 bytes before the end of the payload).
    LocalData plain = SampleLocal();
    plain.PaidAhead.clear();
    plain.AppliedPurchases.clear();
    plain.Claims.clear();
    bytes = EncodeRecord(plain);
    bytes[bytes.size() - 4 - 20] = 9;
    EXPECT_FALSE(DecodeRecord(Reframe(bytes), LocalData{}, &why).has_value());
    EXPECT_NE(why.find("language"), std::string::npos) << why;

    // A pack outside the enumeration among the paid marks (the last pair's pack value,
    // before the empty lists of purchases and claims).
    LocalData marks = SampleLocal();
    marks.AppliedPurchases.clear();
    marks.Claims.clear();
    bytes = EncodeRecord(marks);
    bytes[bytes.size() - 4 - 16] = 77;
    EXPECT_FALSE(DecodeRecord(Reframe(bytes), LocalData{}, &why).has_value());
    EXPECT_NE(why.find("pack"), std::string::npos) << why;
}

TEST(RecordCodec, ThePlayersRecordsOfEarlierFormatsStillRead) {
    // Version 1 ended after StopAd; version 2 after the paid marks, version 3 after the
    // purchases. The same record without the later lists' counts, under the older
    // version number.
    struct Case {
        uint16_t version;
        size_t droppedCounts;
    };
    for (const Case& c : {Case{1, 3}, Case{2, 2}, Case{3, 1}}) {
        LocalData old = SampleLocal();
        old.PaidAhead.clear();
        old.AppliedPurchases.clear();
        old.Claims.clear();
        std::string bytes = EncodeRecord(old);
        bytes.erase(bytes.size() - 4 - 4 * c.droppedCounts, 4 * c.droppedCounts);
        bytes[6] = static_cast<char>(c.version);
        bytes[7] = 0;
        const uint32_t length = static_cast<uint32_t>(bytes.size() - 16);
        for (int i = 0; i < 4; ++i) bytes[8 + i] = static_cast<char>((length >> (8 * i)) & 0xff);
        std::string why;
        EXPECT_EQ(DecodeRecord(Reframe(bytes), LocalData{}, &why), old) << "version " << c.version << ": " << why;
    }
}
