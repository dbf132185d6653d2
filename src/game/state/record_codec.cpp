/*
 * Packs the game's three kinds of saved data into checksummed binary records and reads them back.
 * EncodeRecord writes the fields in a fixed order through Writer, and Frame puts a 12-byte header
 * before them and a checksum after them. DecodeRecord first has Unframe check that envelope, then
 * reads the same fields in the same order through Reader, and Finish turns the outcome into a
 * value or a reason. The fields carry no tags, so the encoder and decoder of a kind must change
 * together. LocalData has grown by appending fields, which the stored version number tells apart.
 */
#include "game/state/record_codec.h"

#include <array>
#include <cstring>

namespace game {

namespace {

constexpr char kMagic[4] = {'Q', 'B', 'R', 'C'};
// Four bytes of magic, two of kind, two of version and four of payload length.
constexpr size_t kHeaderSize = 12;
constexpr size_t kChecksumSize = 4;

std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        // One step per bit, lowest bit first. For i = 128 seven shifts bring c down to 1, and the
        // eighth gives 0xEDB88320, which becomes table[128].
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

class Writer {
public:
    void U16(uint16_t v) { Bytes(v, 2); }
    void U32(uint32_t v) { Bytes(v, 4); }
    // Negative numbers go out as their two's complement bits: -1 becomes four 0xff bytes, and
    // Reader::I32 casts them back.
    void I32(int32_t v) { Bytes(static_cast<uint32_t>(v), 4); }
    void I64(int64_t v) { Bytes(static_cast<uint64_t>(v), 8); }
    void Flag(bool v) { _out.push_back(v ? 1 : 0); }
    // The byte length goes first, so a text may hold any bytes, zeros included; an empty one takes
    // four bytes.
    void Text(const std::string& s) {
        U32(static_cast<uint32_t>(s.size()));
        _out.append(s);
    }
    std::string& Out() { return _out; }

private:
    void Bytes(uint64_t v, int n) {
        // Low byte first whatever the machine's own byte order: U16(0x0102) writes 02, then 01.
        // Reader::Bytes rebuilds the value the same way.
        for (int i = 0; i < n; ++i) _out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
    std::string _out;
};

// Reads the payload; the first failure sticks and later reads give zero values.
class Reader {
public:
    explicit Reader(std::string_view bytes) : _in(bytes) {}
    uint16_t U16() { return static_cast<uint16_t>(Bytes(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Bytes(4)); }
    int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(Bytes(4))); }
    int64_t I64() { return static_cast<int64_t>(Bytes(8)); }
    bool Flag() {
        uint64_t v = Bytes(1);
        // A failed read gives 0 here, so it passes this test and comes back as false.
        if (v > 1) Fail("a flag byte is neither 0 nor 1");
        return v == 1;
    }
    std::string Text() {
        uint32_t n = U32();
        // Comparing with the bytes left, not adding n to the position, rules out overflow and
        // stops a damaged length before anything is copied.
        if (n > Left()) {
            Fail("a text runs past the end");
            return {};
        }
        std::string s(_in.substr(_pos, n));
        _pos += n;
        return s;
    }
    // An element count that the remaining bytes can hold at `minElementSize` each.
    uint32_t Count(size_t minElementSize) {
        uint32_t n = U32();
        // Bounds the count before a caller loops or allocates by it: with 20 bytes left and 8 per
        // element, 2 passes and 3 fails. The product is taken in 64 bits so that a huge count
        // cannot wrap round to a small one.
        if (static_cast<uint64_t>(n) * minElementSize > Left()) {
            Fail("an array runs past the end");
            return 0;
        }
        return n;
    }
    void Fail(std::string why) {
        // Keeps the first reason, since later failures are only its consequences. Moving to the
        // end leaves no bytes, so decoders can read on without testing each field and ask for the
        // outcome once, in Finish.
        if (_error.empty()) _error = std::move(why);
        _pos = _in.size();
    }
    bool Ok() const { return _error.empty(); }
    size_t Left() const { return _in.size() - _pos; }
    const std::string& Error() const { return _error; }

private:
    uint64_t Bytes(int n) {
        if (Left() < static_cast<size_t>(n)) {
            Fail("the record ends early");
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(_in[_pos + i])) << (8 * i);
        _pos += n;
        return v;
    }
    std::string_view _in;
    size_t _pos = 0;
    std::string _error;
};

std::string Frame(RecordKind kind, const std::string& payload) {
    Writer w;
    w.Out().append(kMagic, 4);
    w.U16(static_cast<uint16_t>(kind));
    w.U16(kRecordFormatVersion);
    w.U32(static_cast<uint32_t>(payload.size()));
    w.Out().append(payload);
    // The checksum is computed over header and payload before its own four bytes are appended;
    // Unframe relies on the same range.
    w.U32(Crc32(w.Out()));
    return std::move(w.Out());
}

// Checks header, length and checksum; gives the payload.
std::optional<std::string_view> Unframe(std::string_view bytes, RecordKind kind, std::string& why,
                                        uint16_t* versionOut = nullptr) {
    if (bytes.size() < kHeaderSize + kChecksumSize) {
        why = "the file is too short (" + std::to_string(bytes.size()) + " bytes)";
        return std::nullopt;
    }
    if (std::memcmp(bytes.data(), kMagic, 4) != 0) {
        why = "the file is not a record file";
        return std::nullopt;
    }
    Reader header(bytes.substr(4, kHeaderSize - 4));
    uint16_t storedKind = header.U16();
    uint16_t version = header.U16();
    uint32_t length = header.U32();
    if (storedKind != static_cast<uint16_t>(kind)) {
        why = "the file holds record kind " + std::to_string(storedKind) + ", expected " +
              std::to_string(static_cast<uint16_t>(kind));
        return std::nullopt;
    }
    // Older versions are accepted and left to the decoder; a newer one is refused because its
    // layout is not known here.
    if (version < 1 || version > kRecordFormatVersion) {
        why = "unknown format version " + std::to_string(version);
        return std::nullopt;
    }
    if (versionOut) *versionOut = version;
    // The sum must match exactly, so a cut file and one with extra bytes both fail: 10 payload
    // bytes need a file of 26. In 32 bits a length of 0xFFFFFFF0 plus 16 would wrap to 0.
    if (static_cast<uint64_t>(length) + kHeaderSize + kChecksumSize != bytes.size()) {
        why = "the length field says " + std::to_string(length) + " payload bytes but the file has " +
              std::to_string(bytes.size()) + " bytes";
        return std::nullopt;
    }
    Reader tail(bytes.substr(kHeaderSize + length));
    uint32_t stored = tail.U32();
    uint32_t actual = Crc32(bytes.substr(0, kHeaderSize + length));
    if (stored != actual) {
        why = "checksum mismatch";
        return std::nullopt;
    }
    return bytes.substr(kHeaderSize, length);
}

template <class T>
std::optional<T> Finish(Reader& r, T value, std::string* whyNot) {
    // Leftover bytes mean that writer and reader disagree about the layout, so the value is
    // refused even though each field could be read.
    if (r.Ok() && r.Left() != 0) r.Fail(std::to_string(r.Left()) + " unexpected bytes after the fields");
    if (!r.Ok()) {
        if (whyNot) *whyNot = r.Error();
        return std::nullopt;
    }
    return value;
}

}  // namespace

uint32_t Crc32(std::string_view bytes) {
    static const std::array<uint32_t, 256> table = MakeCrcTable();
    // Starting from all ones makes leading zero bytes count, which they would not from 0. The
    // final inversion gives 0 for empty input.
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xff] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string EncodeRecord(const LocalData& d) {
    Writer w;
    w.Text(d.UserId);
    w.Text(d.AuthPlatform);
    w.I32(d.CoinCount);
    w.I32(static_cast<int32_t>(d.Language));
    w.I32(d.StopAd);
    // Each list is preceded by its element count, which the decoder checks against the bytes left.
    w.U32(static_cast<uint32_t>(d.PaidAhead.size()));
    for (const auto& [pack, position] : d.PaidAhead) {
        w.I32(static_cast<int32_t>(pack));
        w.I32(position);
    }
    w.U32(static_cast<uint32_t>(d.AppliedPurchases.size()));
    for (const std::string& id : d.AppliedPurchases) w.Text(id);
    w.U32(static_cast<uint32_t>(d.Claims.size()));
    for (const auto& [name, value] : d.Claims) {
        w.Text(name);
        w.I64(value);
    }
    return Frame(RecordKind::LOCAL_DATA, w.Out());
}

std::string EncodeRecord(const RemoteData& d) {
    Writer w;
    w.I32(d.StartingCoinAmount);
    w.I32(d.ExposeALetterCost);
    w.I32(d.RemoveLettersCost);
    w.I32(d.QuickSolveCost);
    w.I32(d.HiddenCoinsInterval);
    w.U32(static_cast<uint32_t>(d.RollForCoinsAmount.size()));
    for (int32_t v : d.RollForCoinsAmount) w.I32(v);
    w.I32(d.CriticalUpdate);
    w.I32(d.KeyInterval);
    w.I32(d.ChestInterval);
    w.I32(d.IdleCoinCap);
    w.I64(d.SaleScreen);
    return Frame(RecordKind::REMOTE_DATA, w.Out());
}

std::string EncodeRecord(const GameData& d) {
    Writer w;
    w.I32(d.GameIndex);
    w.U32(static_cast<uint32_t>(d.TileList.size()));
    for (const LetterNode& n : d.TileList) {
        w.Text(n.Letter);
        w.Flag(n.Visible);
        w.Flag(n.Original);
        w.I32(n.HolderIndex);
    }
    w.I32(static_cast<int32_t>(d.LevelType));
    w.Flag(d.Updated);
    return Frame(RecordKind::GAME_DATA, w.Out());
}

// The unnamed LocalData parameter only selects this overload. On failure nothing of the partly
// filled record is handed out.
std::optional<LocalData> DecodeRecord(std::string_view bytes, const LocalData&, std::string* whyNot) {
    std::string why;
    uint16_t version = 0;
    auto payload = Unframe(bytes, RecordKind::LOCAL_DATA, why, &version);
    if (!payload) {
        if (whyNot) *whyNot = why;
        return std::nullopt;
    }
    Reader r(*payload);
    LocalData d;
    d.UserId = r.Text();
    d.AuthPlatform = r.Text();
    d.CoinCount = r.I32();
    int32_t lang = r.I32();
    // The number is checked before it becomes a LangType, so a record with a language such as 7 is
    // refused, not loaded with a value that has no member.
    if (auto l = LangTypeFromValue(lang))
        d.Language = *l;
    else
        r.Fail("unknown language " + std::to_string(lang));
    d.StopAd = r.I32();
    // Version 1 records end here: nothing paid is on record.
    if (version >= 2) {
        // Two 32-bit numbers make 8 bytes per element.
        const uint32_t n = r.Count(8);
        for (uint32_t i = 0; i < n && r.Ok(); ++i) {
            const int32_t pack = r.I32();
            const int32_t position = r.I32();
            if (auto type = LevelTypeFromValue(pack))
                d.PaidAhead[*type] = position;
            else
                r.Fail("unknown pack " + std::to_string(pack));
        }
    }
    if (version >= 3) {
        // An empty text still takes its 4-byte length, the least an element can need.
        const uint32_t n = r.Count(4);
        for (uint32_t i = 0; i < n && r.Ok(); ++i) d.AppliedPurchases.push_back(r.Text());
    }
    if (version >= 4) {
        // At least 4 bytes for the name's length and 8 for the value.
        const uint32_t n = r.Count(12);
        for (uint32_t i = 0; i < n && r.Ok(); ++i) {
            std::string name = r.Text();
            const int64_t value = r.I64();
            // After a failed read the name may be empty and the value 0, so the pair is not
            // stored.
            if (r.Ok()) d.Claims[std::move(name)] = value;
        }
    }
    return Finish(r, std::move(d), whyNot);
}

std::optional<RemoteData> DecodeRecord(std::string_view bytes, const RemoteData&, std::string* whyNot) {
    std::string why;
    auto payload = Unframe(bytes, RecordKind::REMOTE_DATA, why);
    if (!payload) {
        if (whyNot) *whyNot = why;
        return std::nullopt;
    }
    Reader r(*payload);
    RemoteData d;
    d.StartingCoinAmount = r.I32();
    d.ExposeALetterCost = r.I32();
    d.RemoveLettersCost = r.I32();
    d.QuickSolveCost = r.I32();
    d.HiddenCoinsInterval = r.I32();
    uint32_t n = r.Count(4);
    // Count has already limited n to a quarter of the bytes left, so a damaged count cannot ask
    // for a huge allocation.
    d.RollForCoinsAmount.assign(n, 0);
    for (uint32_t i = 0; i < n; ++i) d.RollForCoinsAmount[i] = r.I32();
    d.CriticalUpdate = r.I32();
    d.KeyInterval = r.I32();
    d.ChestInterval = r.I32();
    d.IdleCoinCap = r.I32();
    d.SaleScreen = r.I64();
    return Finish(r, std::move(d), whyNot);
}

std::optional<GameData> DecodeRecord(std::string_view bytes, const GameData& expected, std::string* whyNot) {
    std::string why;
    auto payload = Unframe(bytes, RecordKind::GAME_DATA, why);
    if (!payload) {
        if (whyNot) *whyNot = why;
        return std::nullopt;
    }
    Reader r(*payload);
    GameData d(expected.LevelType);
    d.GameIndex = r.I32();
    uint32_t n = r.U32();
    // The list has a fixed size, so the count is compared, not used. On a mismatch the loop below
    // still runs but reads only empty texts, false and 0, and Finish then refuses the record.
    if (n != static_cast<uint32_t>(kTileCount)) r.Fail("the tile list has " + std::to_string(n) + " nodes, not 20");
    for (LetterNode& node : d.TileList) {
        node.Letter = r.Text();
        node.Visible = r.Flag();
        node.Original = r.Flag();
        node.HolderIndex = r.I32();
    }
    int32_t type = r.I32();
    // Keeps one pack's progress from being loaded as another's. After a failed read type is 0, not
    // a stored pack number, so it is not compared.
    if (r.Ok() && type != static_cast<int32_t>(expected.LevelType))
        r.Fail("the record belongs to pack " + std::to_string(type) + ", not " + LevelTypeName(expected.LevelType));
    d.Updated = r.Flag();
    return Finish(r, std::move(d), whyNot);
}

}  // namespace game
