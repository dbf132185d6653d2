/*
 * Turns the JSON text of the level packs into lists of Level and answers lookups by pack and
 * position. Load only reads the texts; Levels parses a pack on its first request, and Item, Count,
 * IsValid and LoadProblem all go through it. ParsePack lets Misfit judge each element and keeps
 * those that pass. Reasons for an empty pack gather in _problems, filled by Load for unreadable
 * texts and by Levels for the rest.
 */
#include "game/state/json_manager.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/text/utf8.h"
#include "game/instance.h"

namespace game {

namespace {

using Json = nlohmann::json;

// Only the first few bad puzzles of a pack get a line each; a count follows.
constexpr int kDetailedSkips = 5;

// An id that matches no LevelType is shown as its number.
std::string PackName(int id) {
    auto type = LevelTypeFromValue(id);
    return type ? LevelTypeName(*type) : std::to_string(id);
}

// Whether an answer has anything for the tray: blanks (the row break), "^" (the gap
// between words) and zero-width joiners are not letters.
bool HasLetterToPlace(const std::string& answer) {
    for (const std::string& cp : engine::SplitCodePoints(answer)) {
        if (cp == "^" || cp == "\u200C" || cp == "\u200D") continue;
        // Only one-byte code points are tested as blanks, and the cast keeps isspace within its
        // valid range. "^ ^" therefore has no letter, while "A^B" is accepted at its first code
        // point.
        if (cp.size() == 1 && std::isspace(static_cast<unsigned char>(cp[0]))) continue;
        return true;
    }
    return false;
}

// Why a puzzle element cannot be used, or "" when it can.
std::string Misfit(const Json& e) {
    // The order matters: the object test comes before the member lookups, and the type tests come
    // before get, which throws on a wrong type. ParsePack relies on this when it reads the members
    // of an accepted element without checks.
    if (!e.is_object()) return std::string("is ") + e.type_name() + ", not an object";
    for (const char* member : {"answer", "category"}) {
        auto it = e.find(member);
        if (it == e.end()) return std::string("has no \"") + member + "\"";
        if (!it->is_string()) return std::string("has a ") + it->type_name() + " \"" + member + "\", not a text";
    }
    auto images = e.find("images");
    if (images == e.end()) return "has no \"images\"";
    if (!images->is_array()) return std::string("has a ") + images->type_name() + " \"images\", not an array";
    for (const Json& img : *images)
        if (!img.is_string()) return std::string("has a ") + img.type_name() + " among its \"images\"";
    if (!HasLetterToPlace(e["answer"].get<std::string>()))
        return "(\"" + e["answer"].get<std::string>() + "\", " + e["category"].get<std::string>() +
               ") has no letter to place";
    return "";
}

}  // namespace

void JsonManager::Awake() { RegisterInstance(Instance, this, InstanceRule::FIRST_WINS); }
void JsonManager::OnDestroy() { UnregisterInstance(Instance, this); }

std::vector<Level> JsonManager::ParsePack(std::string_view json, const std::string& what, std::string* problem) {
    std::vector<Level> levels;
    // Used only while levels is still empty, so returning it hands the caller an empty pack.
    auto fail = [&](const std::string& why) {
        engine::Log::Error(what + " " + why + "; the pack is empty");
        if (problem) *problem = why;
        return levels;
    };
    // With exceptions off, malformed text gives a discarded value instead of a throw.
    Json doc = Json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return fail("is not valid JSON");
    if (!doc.is_array()) return fail(std::string("is a JSON ") + doc.type_name() + ", not an array");
    levels.reserve(doc.size());
    int skipped = 0;
    for (size_t i = 0; i < doc.size(); ++i) {
        const Json& e = doc[i];
        if (std::string why = Misfit(e); !why.empty()) {
            // With 8 bad elements, the first 5 get a line each and the closing line counts all 8.
            // The index logged is the one in the file, not the position in the finished list: if
            // element 1 is skipped, element 2 lands at position 1.
            if (++skipped <= kDetailedSkips)
                engine::Log::Error(what + ": element " + std::to_string(i) + " " + why + "; skipped");
            continue;
        }
        Level level(e["answer"].get<std::string>(), e["category"].get<std::string>());
        for (const Json& img : e["images"]) level.AddImage(img.get<std::string>());
        levels.push_back(std::move(level));
    }
    if (skipped > 0)
        engine::Log::Error(what + ": " + std::to_string(skipped) + " of " + std::to_string(doc.size()) +
                           " elements skipped; the later puzzles moved up");
    if (levels.empty()) return fail(doc.empty() ? "has no puzzles" : "has no puzzle that can be played");
    return levels;
}

engine::Task<> JsonManager::Load() {
    // Dropping the old packs also ends the life of every list that Levels has pointed to.
    _allJSONAssets = {};
    _problems = {};
    for (const JSONFile& file : JSONFiles) {
        std::string what = "level pack " + PackName(file.Id) + " (" + file.Source.path + ")";
        if (_allJSONAssets.count(file.Id)) {
            engine::Log::Error(what + " repeats an identifier already loaded; ignored");
            continue;
        }
        // The entry is made before the text is read, so an unreadable pack still exists as an
        // empty one. Levels then returns an empty list for it, and null stays reserved for an id
        // with no asset.
        Pack& pack = _allJSONAssets[file.Id];
        std::string why;
        pack.text = file.Source.Text(&why);
        if (!pack.text) {
            _problems[file.Id] = what + " cannot be read";
            engine::Log::Error(what + " cannot be read (" + why + "); the pack is empty");
        }
        // Moved last, because the messages above still need the name.
        pack.what = std::move(what);
    }
    co_await engine::NextFrame{};
}

const std::vector<Level>* JsonManager::Levels(int id) const {
    auto it = _allJSONAssets.find(id);
    if (it == _allJSONAssets.end()) return nullptr;
    Pack& pack = it->second;
    if (pack.text) {
        std::string problem;
        pack.levels = ParsePack(*pack.text, pack.what, &problem);
        // An empty text marks the pack as parsed, so even a broken pack is parsed and logged only
        // once. The returned pointer stays good until the next Load, as map entries do not move
        // when others are added.
        pack.text.reset();
        if (!problem.empty()) _problems[id] = pack.what + " " + problem;
    }
    return &pack.levels;
}

Level JsonManager::Item(LevelType id, int index) const {
    // IsValid has already parsed the pack through Count, so the pointer below cannot be null and
    // the index is in range.
    if (!IsValid(id, index)) return Level("null", "null");
    return (*Levels(static_cast<int>(id)))[static_cast<size_t>(index)];
}

std::string JsonManager::LoadProblem(LevelType id) const {
    // This call must come before the lookup in _problems, since parsing is what records most
    // reasons there.
    if (!Levels(static_cast<int>(id))) return "level pack " + LevelTypeName(id) + " has no asset";
    if (auto it = _problems.find(static_cast<int>(id)); it != _problems.end()) return it->second;
    return "";
}

int JsonManager::Count(int id) const {
    const std::vector<Level>* levels = Levels(id);
    return levels ? static_cast<int>(levels->size()) : 0;
}

bool JsonManager::IsValid(LevelType id, int index) const { return index >= 0 && index < Count(static_cast<int>(id)); }

}  // namespace game
