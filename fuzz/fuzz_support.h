#pragma once
// What every fuzzer shares: a quiet log and a data folder of its own.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/io/data_dir.h"
#include "engine/platform/log.h"

namespace fuzz {

inline void QuietSetUp() {
    engine::Log::SetQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / ("quibbo-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::SetDataDir(dir.string());
}

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace fuzz
