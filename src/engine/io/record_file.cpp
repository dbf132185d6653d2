/*
 * Saves and loads records in files that hold two checksummed copies. A save inspects the file
 * first and overwrites the copy that is not the newest; when the layout is unusable or the record
 * does not fit, the whole file is built anew in memory and replaced. Saving and loading judge a
 * copy with the same parser, so both agree on which copies are whole. Loading accepts a file of
 * the wrong length, while saving in place demands exactly two slots.
 */
#include "engine/io/record_file.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/io/atomic_file.h"
#include "engine/io/crash_point.h"

namespace engine {

namespace {

constexpr char kMagic[4] = {'Q', 'B', 'S', 'L'};
constexpr size_t kSlotHeader = 24;
// This lower bound also keeps capacity - kSlotHeader from wrapping below zero in ParseSlot.
constexpr uint32_t kMinCapacity = 4096;

// Overwrites bytes in place, so the string must already reach at + 4. The value 4096 (0x1000)
// becomes the bytes 00 10 00 00.
void PutU32(std::string& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}
void PutU64(std::string& out, size_t at, uint64_t v) {
    for (int i = 0; i < 8; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}
// The step through unsigned char matters: a byte such as 0xF0 in a signed char would be
// sign-extended and set all the higher bits. The caller makes sure that the range lies inside the
// input.
uint64_t GetLe(std::string_view in, size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

uint32_t SlotCrc(std::string_view fields, std::string_view payload) {
    uLong c = crc32(0L, Z_NULL, 0);
    c = crc32(c, reinterpret_cast<const Bytef*>(fields.data()), static_cast<uInt>(fields.size()));
    c = crc32(c, reinterpret_cast<const Bytef*>(payload.data()), static_cast<uInt>(payload.size()));
    return static_cast<uint32_t>(c);
}

// One slot's bytes: header and payload.
std::string MakeSlot(uint32_t capacity, uint64_t sequence, std::string_view record) {
    std::string slot(kSlotHeader, '\0');
    std::memcpy(slot.data(), kMagic, 4);
    PutU32(slot, 4, capacity);
    PutU64(slot, 8, sequence);
    PutU32(slot, 16, static_cast<uint32_t>(record.size()));
    // Comes after the other fields are filled in, because the checksum covers them. It leaves out
    // the magic, which is compared directly, and itself.
    PutU32(slot, 20, SlotCrc(std::string_view(slot).substr(4, 16), record));
    slot.append(record);
    return slot;
}

// The payload is a view into the file's bytes and is valid only as long as they are.
struct Slot {
    uint64_t sequence = 0;
    std::string_view payload;
};

// The slot at `offset` if it is whole.
std::optional<Slot> ParseSlot(std::string_view file, size_t offset, uint32_t capacity) {
    // The size test comes first, so the comparison and the header reads below stay inside the
    // file.
    if (offset + kSlotHeader > file.size() || std::memcmp(file.data() + offset, kMagic, 4) != 0) return std::nullopt;
    std::string_view head = file.substr(offset, kSlotHeader);
    uint64_t sequence = GetLe(head, 8, 8);
    uint64_t length = GetLe(head, 16, 4);
    // With a capacity of 4096 the longest payload accepted is 4072 bytes. Length is checked before
    // the payload is cut out, since a torn header can hold any number.
    if (GetLe(head, 4, 4) != capacity || sequence == 0 || length > capacity - kSlotHeader ||
        offset + kSlotHeader + length > file.size())
        return std::nullopt;
    std::string_view payload = file.substr(offset + kSlotHeader, length);
    if (SlotCrc(head.substr(4, 16), payload) != GetLe(head, 20, 4)) return std::nullopt;
    return Slot{sequence, payload};
}

bool IsSlotFile(std::string_view file) { return file.size() >= 8 && std::memcmp(file.data(), kMagic, 4) == 0; }

// Where a file's newest whole record is. It is read from the file before every save
// (a few kilobytes, from the page cache) rather than remembered, so another process
// that wrote the file meanwhile can never make a save overwrite the newest copy.
struct Known {
    uint32_t capacity = 0;
    uint64_t sequence = 0;
    int newest = 0;
};

// The file's layout from its bytes; nullopt for a file that is not (usable) slots.
std::optional<Known> Inspect(const std::string& path) {
    auto bytes = ReadFile(path, kMaxRecordFileBytes);
    if (!bytes || !IsSlotFile(*bytes)) return std::nullopt;
    uint32_t capacity = static_cast<uint32_t>(GetLe(*bytes, 4, 4));
    // The 64-bit factor keeps the doubling from wrapping: 0x80000000 doubled in 32 bits would be
    // 0.
    if (capacity < kMinCapacity || bytes->size() != 2ull * capacity) return std::nullopt;
    auto a = ParseSlot(*bytes, 0, capacity), b = ParseSlot(*bytes, capacity, capacity);
    if (!a && !b) return std::nullopt;
    Known k{capacity, 0, 0};
    if (a) k.sequence = a->sequence;
    // With sequences 7 and 8 the second slot is newest, so the next save writes 9 into the first.
    // On a tie the first slot counts as newest.
    if (b && (!a || b->sequence > a->sequence)) k = {capacity, b->sequence, 1};
    return k;
}

bool WriteSlot(const std::string& path, const Known& k, int slot, std::string_view bytes, int* error) {
    const int fault = InjectedWriteFault();
    // An injected fault sets errno and takes the same path as a failed open. The file is opened
    // without truncation, so the other slot keeps its bytes.
    int fd = fault ? (errno = fault, -1) : ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = errno;
        return false;
    }
    off_t at = static_cast<off_t>(slot) * k.capacity;
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
        // An interrupted write is repeated, and a short one goes on from the bytes already done.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    ok = ok && ::fdatasync(fd) == 0;
    // Kept before close, which may change errno.
    int err = errno;
    // close stands first so that the descriptor is released even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (!ok && error) *error = err;
    return ok;
}

}  // namespace

bool WriteRecordFile(const std::string& path, std::string_view record, int* error) {
    if (error) *error = 0;
    std::optional<Known> k = Inspect(path);
    if (k && record.size() + kSlotHeader <= k->capacity) {
        crash_point::BeforeWrite();  // a whole-file write below counts itself
        int target = 1 - k->newest;
        return WriteSlot(path, *k, target, MakeSlot(k->capacity, k->sequence + 1, record), error);
    }
    // A new file, a record too big for its slots, or the older format: written whole,
    // with room for the record to double.
    uint32_t capacity = kMinCapacity;
    while (capacity < 2 * (record.size() + kSlotHeader)) capacity *= 2;
    // A record of 3000 bytes asks for 6048, so the capacity goes from 4096 to 8192 and the file is
    // 16384 bytes long. The sequence continues from the old file when that was readable.
    std::string file = MakeSlot(capacity, (k ? k->sequence : 0) + 1, record);
    // The zeros leave the second slot without a magic, so the first is the newest and the next
    // save in place goes to the second.
    file.resize(2ull * capacity, '\0');
    return WriteFileAtomic(path, file, error);
}

std::optional<std::string> ReadRecordFile(const std::string& path, std::string* why) {
    if (!FileExists(path)) return std::nullopt;
    std::string reason;
    auto bytes = ReadFile(path, kMaxRecordFileBytes, &reason);
    if (!bytes) {
        if (why) *why = "the file cannot be read: " + reason;
        return std::nullopt;
    }
    return RecordFromFileBytes(*bytes, why);
}

namespace {

// The whole copies of a slot file, newest first.
std::vector<Slot> WholeSlots(std::string_view bytes) {
    const uint32_t capacity = static_cast<uint32_t>(GetLe(bytes, 4, 4));
    std::vector<Slot> slots;
    // A file cut short (or grown) still gives any copy that is whole in it.
    if (capacity < kMinCapacity || capacity > kMaxRecordFileBytes / 2) return slots;
    for (size_t offset : {size_t{0}, size_t{capacity}})
        if (auto slot = ParseSlot(bytes, offset, capacity)) slots.push_back(*slot);
    // Equal sequences keep the first slot in front, the same choice as in Inspect.
    if (slots.size() == 2 && slots[1].sequence > slots[0].sequence) std::swap(slots[0], slots[1]);
    return slots;
}

}  // namespace

std::optional<std::vector<std::string>> ReadRecordCopies(const std::string& path, std::string* why) {
    std::string reason;
    auto bytes = ReadFile(path, kMaxRecordFileBytes, &reason);
    if (!bytes) {
        if (why) *why = "the file cannot be read: " + reason;
        return std::nullopt;
    }
    std::vector<std::string> copies;
    if (!IsSlotFile(*bytes)) {
        copies.push_back(std::move(*bytes));
        return copies;
    }
    for (const Slot& slot : WholeSlots(*bytes)) copies.emplace_back(slot.payload);
    if (copies.empty() && why) *why = "neither copy in the file is whole";
    return copies;
}

std::optional<std::string> RecordFromFileBytes(std::string_view bytes, std::string* why) {
    // A file shorter than 8 bytes, even an empty one, also comes back as it is.
    if (!IsSlotFile(bytes)) return std::string(bytes);
    std::vector<Slot> slots = WholeSlots(bytes);
    if (slots.empty()) {
        if (why) *why = "neither copy in the file is whole";
        return std::nullopt;
    }
    return std::string(slots.front().payload);
}

}  // namespace engine
