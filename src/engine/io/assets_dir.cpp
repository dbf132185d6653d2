/*
 * Keeps one process-wide assets folder against which relative names are resolved; paths built
 * before the folder changes keep the old one.
 */
#include "engine/io/assets_dir.h"

#include <filesystem>

#include "engine/io/atomic_file.h"

namespace engine {

namespace fs = std::filesystem;

static std::string& Dir() {
    static std::string dir = "assets";
    return dir;
}

void SetAssetsDir(const std::string& path) {
    Dir() = path.empty() ? std::string(".") : path;
    while (Dir().size() > 1 && Dir().back() == '/') Dir().pop_back();
}

const std::string& AssetsDir() { return Dir(); }

std::string AssetPath(const std::string& relative) {
    fs::path p(relative);
    if (p.is_absolute()) return relative;
    std::error_code ec;
    // A relative folder is resolved against the working folder at each call; should that fail, the
    // path stays relative.
    fs::path full = fs::absolute(fs::path(Dir()) / p, ec);
    return (ec ? fs::path(Dir()) / p : full).lexically_normal().string();
}

std::optional<std::string> TextAsset::Text(std::string* why) const { return ReadFile(path, kMaxBytes, why); }

}  // namespace engine
