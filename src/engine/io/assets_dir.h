#pragma once
// The assets folder: the files that ship with the game (level packs, language files,
// pictures, fonts, sounds). The app names it (from --assets, or the folder next to the
// executable) before the scene is built; until then it is "assets" in the working folder.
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
    std::string path;
    // The whole file; nullopt when it is missing, not a regular file or unreadable.
    std::optional<std::string> Text() const;
};

}  // namespace engine
