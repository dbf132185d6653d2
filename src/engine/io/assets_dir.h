#pragma once
// The assets folder: the files that ship with the game (level packs, language files,
// pictures, fonts, sounds). The app names it (from --assets, or the folder next to the
// executable) before the scene is built; until then it is "assets" in the working folder.
#include <cstddef>
#include <optional>
#include <string>

namespace engine {

void SetAssetsDir(const std::string& path);
const std::string& AssetsDir();
// A path inside the assets folder, made absolute (so it means the same file whatever
// later reads it). An absolute path is returned as it is.
std::string AssetPath(const std::string& relative);

// A text file of the game's assets, named by its path and read when asked for.
struct TextAsset {
    // The most a text asset may hold (the largest level pack is a few dozen kilobytes).
    static constexpr size_t kMaxBytes = 8u << 20;
    std::string path;
    // The whole file; nullopt when it is missing, not a regular file, larger than
    // kMaxBytes or unreadable (`why`, when given, says which).
    std::optional<std::string> Text(std::string* why = nullptr) const;
};

}  // namespace engine
