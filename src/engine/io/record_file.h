#pragma once
// Record files that take one sync a save and still survive a crash or power cut.
//
// The file holds two copies ("slots") of the record, each with a sequence number and
// a checksum; a save overwrites the older slot in place and syncs the file's data
// once. A save cut short leaves a slot whose checksum fails, and the other, whole
// copy is read instead: the newest slot that checks out wins.
//
//   offset     size  content (integers little-endian)
//   0          4     magic "QBSL"
//   4          4     slot capacity C in bytes (the same in both slots)
//   8          8     sequence number (0: the slot was never written)
//   16         4     payload length N (N <= C - 24)
//   20         4     CRC-32 (zlib) of bytes 4 .. 19 and of the payload
//   24         N     payload
//   C          ...   the second slot, laid out the same way
//
// The file is always 2 C bytes long, so a save changes no size and no folder entry.
// A new file, a record that outgrows its slots or a file of the older one-record
// format is written whole instead (temporary file, sync, rename, folder sync) with
// room to grow. Files of the older format (anything that does not start with the
// magic) are read as they are.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The largest record file read (a record is a few hundred bytes in slots of 4 KB).
inline constexpr size_t kMaxRecordFileBytes = 1u << 20;

// False (with errno in `error`, when given) when the record could not be saved; the
// file then still holds the previous record.
bool WriteRecordFile(const std::string& path, std::string_view record, int* error = nullptr);

// The newest whole record in the file, or the file's bytes when it is of the older
// format. nullopt when it does not exist (why stays empty) or holds no whole record
// (why says so).
std::optional<std::string> ReadRecordFile(const std::string& path, std::string* why = nullptr);
// The same for a file's bytes in memory.
std::optional<std::string> RecordFromFileBytes(std::string_view bytes, std::string* why = nullptr);
// Every whole copy in the file, newest first (the file's bytes for the older format), so
// a reader whose newest copy does not decode can fall back on the older one. Empty when
// no copy is whole (why says so); nullopt when the file cannot be read (why says why).
std::optional<std::vector<std::string>> ReadRecordCopies(const std::string& path, std::string* why = nullptr);

}  // namespace engine
