/*
 * Puts a named clue picture on the node's image once its name and first bytes pass a check, and
 * shows a plain grey placeholder otherwise. Both outcomes set colour and corner radius, so the
 * same object can switch between picture and placeholder from level to level.
 */
#include "game/puzzle/emoji_load.h"

#include <fstream>
#include <set>

#include "engine/io/assets_dir.h"
#include "engine/platform/log.h"
#include "engine/ui/image.h"

namespace game {

namespace {

// A WebP file starts "RIFF", four length bytes, "WEBP".
bool LooksLikeWebp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[12] = {};
    // Fails for a file that cannot be opened as well as for one shorter than 12 bytes.
    if (!in.read(head, sizeof head)) return false;
    return std::string(head, 4) == "RIFF" && std::string(head + 8, 4) == "WEBP";
}

void LogMissingOnce(const std::string& name, const std::string& why) {
    // Shared by all EmojiLoad objects and keyed by name alone: a second failure of the same name
    // stays silent even for another reason.
    static std::set<std::string> logged;
    if (logged.insert(name).second)
        engine::Log::Error("clue picture \"" + name + "\" " + why + "; a placeholder shows");
}

void ShowPlaceholder(engine::Image& image) {
    image.SetSprite("");
    image.SetColor(engine::Color::Rgb255(220, 220, 228));
    image.cornerRadius = 28;
}

}  // namespace

std::string EmojiLoad::PicturePath(const std::string& imgFile) { return "Emojis/" + imgFile + ".webp"; }

void EmojiLoad::Load(const std::string& imgFile) {
    auto* image = GetNode()->GetComponent<engine::Image>();
    if (!image) {
        engine::Log::Error("EmojiLoad on " + GetNode()->Name() + " without an image; picture " + imgFile +
                           " not shown");
        return;
    }
    const std::string path = PicturePath(imgFile);
    // A slash or ".." could lead the path out of the Emojis folder.
    if (imgFile.empty() || imgFile.find('/') != std::string::npos || imgFile.find("..") != std::string::npos) {
        LogMissingOnce(imgFile, "is not a picture name");
        image->SetSprite("");
        ShowPlaceholder(*image);
        return;
    }
    if (!LooksLikeWebp(engine::AssetPath(path))) {
        LogMissingOnce(imgFile, "is missing or not a WebP picture");
        image->SetSprite("");
        ShowPlaceholder(*image);
        return;
    }
    // Undoes the tint and rounding a placeholder may have left.
    image->SetColor(engine::Color::White());
    image->cornerRadius = 0;
    image->SetSprite(path);
}

}  // namespace game
