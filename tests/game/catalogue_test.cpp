/*
 * Checks how JsonManager turns level pack files into puzzles found by identifier and position,
 * first on a catalogue alone and then in the started game. In the first group a test writes JSON
 * text to a temporary folder, registers the path in JSONFiles, steps frames until the Load task
 * ends, and reads the result back through Count, IsValid and Item. Broken content is judged twice:
 * by the puzzles that remain and by the lines in the fixture's log. The second group runs the
 * game's start-up against an assets folder, which has to be set before StartGame and outlives the
 * test that set it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/io/assets_dir.h"
#include "engine/io/atomic_file.h"
#include "engine/task/scheduler.h"
#include "game/state/json_manager.h"
#include "game_fixture.h"

using namespace game;
using Json = nlohmann::json;

// Every game test reads the game's own assets unless it names another folder, the way
// the app names the folder before it builds the scene.
[[maybe_unused]] static const bool kAssetsDirSet = [] {
    // Runs during static initialisation, ahead of the tests. The lambda returns a value only so
    // that a constant at namespace scope can carry the call.
    engine::SetAssetsDir(QUIBBO_ASSETS_DIR);
    return true;
}();

namespace {

// Builds a well-formed element. Cases that need a field missing or of another type write their
// Json by hand instead.
Json Puzzle(const std::string& answer, const std::string& category, std::vector<std::string> images) {
    // nlohmann::json reads a braced list as an object when every entry is a pair starting with a
    // string, which is why packs are built with an explicit Json::array.
    return Json{{"answer", answer}, {"category", category}, {"images", images}};
}

// Walks the positions from 0 to Count, so comparing with an expected list checks number, order and
// text at once. Skipped elements leave no gap: a good, a bad and a good element give two answers
// at positions 0 and 1.
std::vector<std::string> Answers(const JsonManager& catalogue, LevelType id) {
    std::vector<std::string> out;
    for (int i = 0; i < catalogue.Count(static_cast<int>(id)); ++i) out.push_back(catalogue.Item(id, i).answer);
    return out;
}

// A catalogue on its own node, fed from pack files written into a temporary folder.
class CatalogueTest : public game_test::GameFixture {
protected:
    // Puts the component on a node of a new scene instead of running the game's start-up, so each
    // test chooses the packs itself.
    void SetUp() override {
        GameFixture::SetUp();
        scene = std::make_unique<engine::Scene>();
        catalogue = scene->Root()->AddChild("JsonManager")->AddComponent<JsonManager>();
    }

    // Binary mode writes the bytes as given, without line-ending translation. The stream is a
    // temporary, so it is flushed and closed at the end of its statement, before the path is
    // handed out for reading.
    std::string WritePack(const std::string& name, const std::string& text) {
        std::string path = packs.File(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Names the file after the identifier, so EN goes to "EN.json". A second call with the same
    // identifier would overwrite the first file, which is why the test for repeats writes its
    // second file under another name.
    void AddPack(LevelType id, const std::string& text) {
        catalogue->JSONFiles.push_back({static_cast<int32_t>(id), {WritePack(LevelTypeName(id) + ".json", text)}});
    }
    // Runs Load to its end; false when it did not finish within a few frames.
    bool RunLoad() {
        // The task needs scene frames to finish. The limit of five keeps a task that never ends
        // from hanging the test, and a task that ends with a fault also gives false.
        engine::Task<> task = catalogue->Load();
        for (int i = 0; i < 5 && !task.IsDone(); ++i) Frames(1);
        return task.IsDone() && !task.IsFaulted();
    }

    game_test::TempDataDir packs;
    JsonManager* catalogue = nullptr;
};

// The placeholder puzzle at a position outside the pack.
void ExpectPlaceholder(const Level& level) {
    // The placeholder holds the four-letter text "null", not an empty string.
    EXPECT_EQ(level.answer, "null");
    EXPECT_EQ(level.category, "null");
    EXPECT_TRUE(level.images.empty());
}

}  // namespace

// Each answer and category carries its own index, so a pack shifted by even one position shows up
// as a wrong number.
TEST_F(CatalogueTest, APackOf300KeepsItsPositionsAndBoundaries) {
    Json pack = Json::array();
    for (int i = 0; i < 300; ++i)
        pack.push_back(Puzzle("ANSWER" + std::to_string(i), "Cat" + std::to_string(i), {"1f600"}));
    // Position 7: three pictures with the ending, one without, order kept.
    pack[7] = Puzzle("PIZZA", "Food", {"1f355.webp", "1f9c0.webp", "1f345.webp", "1f468-200d-1f373"});
    AddPack(LevelType::EN, pack.dump());
    ASSERT_TRUE(RunLoad());

    EXPECT_EQ(catalogue->Count(static_cast<int>(LevelType::EN)), 300);
    // The indices lie on both sides of each edge: with 300 puzzles, 0 and 299 are the outermost
    // valid ones, -1 and 300 the nearest invalid ones. Position 7 must stay out of this table,
    // since its answer no longer follows the pattern.
    const struct {
        int index;
        bool valid;
    } bounds[] = {{-1, false}, {0, true}, {299, true}, {300, false}, {100000, false}};
    for (const auto& b : bounds) {
        SCOPED_TRACE(b.index);
        EXPECT_EQ(catalogue->IsValid(LevelType::EN, b.index), b.valid);
        // Item is called for invalid positions as well, because it has to return the placeholder
        // there.
        Level level = catalogue->Item(LevelType::EN, b.index);
        if (b.valid)
            EXPECT_EQ(level.answer, "ANSWER" + std::to_string(b.index));
        else
            ExpectPlaceholder(level);
    }
    Level pizza = catalogue->Item(LevelType::EN, 7);
    EXPECT_EQ(pizza.category, "Food");
    EXPECT_EQ(pizza.images, (std::vector<std::string>{"1f355", "1f9c0", "1f345", "1f468-200d-1f373"}));
    EXPECT_EQ(catalogue->Item(LevelType::EN, 299).category, "Cat299");
}

// Uses a bare Level, without a pack or Load. An ending that occurs twice goes completely, and
// ".webp" alone shrinks to an empty name that is still added, so images keeps one entry per call
// and can be compared by index.
TEST_F(CatalogueTest, AddImageTakesOutEveryWebpEnding) {
    const std::pair<const char*, const char*> cases[] = {
        {"1f355.webp", "1f355"},
        {"1f355", "1f355"},
        {"1f468-200d-1f373.webp", "1f468-200d-1f373"},
        {"1f355.webp.webp", "1f355"},
        {".webp", ""},
        {"1f355.WEBP", "1f355.WEBP"},  // the ending is matched as written
    };
    Level level("A", "B");
    for (const auto& [in, out] : cases) level.AddImage(in);
    ASSERT_EQ(level.images.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(level.images[i], cases[i].second) << cases[i].first;
}

TEST_F(CatalogueTest, PacksKeepSeparatePositionsAndAPackWithoutAssetIsEmpty) {
    AddPack(LevelType::EN,
            Json::array({Puzzle("DOG", "Animal", {"1f436"}), Puzzle("CAT", "Animal", {"1f431"})}).dump());
    AddPack(LevelType::BEST_OF_2018, Json::array({Puzzle("SUNSHINE", "Weather", {"2600"})}).dump());
    ASSERT_TRUE(RunLoad());

    EXPECT_EQ(catalogue->Item(LevelType::EN, 0).answer, "DOG");
    EXPECT_EQ(catalogue->Item(LevelType::EN, 1).answer, "CAT");
    EXPECT_EQ(catalogue->Item(LevelType::BEST_OF_2018, 0).answer, "SUNSHINE");
    EXPECT_FALSE(catalogue->IsValid(LevelType::BEST_OF_2018, 1));
    // Count takes the identifier as a plain number, and 2018 is the value of BEST_OF_2018.
    EXPECT_EQ(catalogue->Count(2018), 1);
    // DE has no asset.
    EXPECT_EQ(catalogue->Count(static_cast<int>(LevelType::DE)), 0);
    // An identifier that was never registered acts like an empty pack, so even position 0 is out
    // of range.
    EXPECT_FALSE(catalogue->IsValid(LevelType::DE, 0));
    ExpectPlaceholder(catalogue->Item(LevelType::DE, 0));
}

TEST_F(CatalogueTest, EveryPackAnswersAsSoonAsLoadReturnsAndTheTaskEndsAFrameLater) {
    AddPack(LevelType::EN, Json::array({Puzzle("DOG", "Animal", {"1f436"})}).dump());
    AddPack(LevelType::FR, Json::array({Puzzle("CHAT", "Animal", {"1f431"})}).dump());
    // Calls Load directly, because RunLoad steps frames and would hide the state between the
    // return of Load and the end of the task.
    engine::Task<> task = catalogue->Load();
    // Every pack can be asked for as soon as Load returns; the task finishes a frame later.
    EXPECT_EQ(catalogue->Count(static_cast<int>(LevelType::EN)), 1);
    EXPECT_EQ(catalogue->Count(static_cast<int>(LevelType::FR)), 1);
    EXPECT_FALSE(task.IsDone());
    Frames(1);
    EXPECT_TRUE(task.IsDone());
}

// The second Load has to drop what the first one built. If it only added to it, EN would still
// count 1 here.
TEST_F(CatalogueTest, LoadAgainRebuildsFromTheCurrentAssets) {
    AddPack(LevelType::EN, Json::array({Puzzle("DOG", "Animal", {"1f436"})}).dump());
    ASSERT_TRUE(RunLoad());
    catalogue->JSONFiles.clear();
    AddPack(LevelType::IT, Json::array({Puzzle("GATTO", "Animale", {"1f431"})}).dump());
    ASSERT_TRUE(RunLoad());
    EXPECT_EQ(catalogue->Count(static_cast<int>(LevelType::EN)), 0);
    EXPECT_EQ(catalogue->Item(LevelType::IT, 0).answer, "GATTO");
}

// Each case loads one pack as DE and expects the good elements to survive in order, with a log
// line that names both the pack and the problem.
TEST_F(CatalogueTest, ContentThatDoesNotFitIsLoggedAndSkipped) {
    const Json good1 = Puzzle("ONE", "C", {"1f600"});
    // The umlaut takes more than one byte in UTF-8, so this answer also shows that such a letter
    // counts as one to place and comes through loading unchanged.
    const Json good2 = Puzzle("ÄPFEL", "Obst", {"1f34e"});
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> answers;  // what loads, in order
        const char* logged;                // part of the error line, or "" for none
    };
    // The element numbers in the messages are positions in the file, not in the loaded pack. In
    // "no images" element 1 is reported, while "ÄPFEL", element 2 in the file, ends up at position
    // 1.
    const Case cases[] = {
        {"truncated JSON", R"([{"answer": "ONE", "category")", {}, "is not valid JSON"},
        {"not JSON at all", "answer=ONE", {}, "is not valid JSON"},
        {"empty file", "", {}, "is not valid JSON"},
        {"an object", good1.dump(), {}, "is a JSON object, not an array"},
        {"empty array", "[]", {}, "has no puzzles"},
        {"answers with nothing to place",
         Json::array({Puzzle("", "C", {"a"}), Puzzle("   ", "C", {"a"}), Puzzle("^ ^", "C", {"a"}), good2}).dump(),
         {"ÄPFEL"},
         "element 2 (\"^ ^\", C) has no letter to place"},
        {"nothing left to play", Json::array({Puzzle("^", "C", {"a"})}).dump(), {}, "has no puzzle that can be played"},
        {"no answer",
         Json::array({Json{{"category", "C"}, {"images", {"1f600"}}}, good1}).dump(),
         {"ONE"},
         "element 0 has no \"answer\""},
        {"no images",
         Json::array({good1, Json{{"answer", "X"}, {"category", "C"}}, good2}).dump(),
         {"ONE", "ÄPFEL"},
         "element 1 has no \"images\""},
        {"number category",
         Json::array({Json{{"answer", "X"}, {"category", 5}, {"images", {"a"}}}, good2}).dump(),
         {"ÄPFEL"},
         "element 0 has a number \"category\", not a text"},
        {"images is a text",
         Json::array({good2, Json{{"answer", "X"}, {"category", "C"}, {"images", "1f600"}}}).dump(),
         {"ÄPFEL"},
         "element 1 has a string \"images\", not an array"},
        {"a number among images",
         Json::array({Json{{"answer", "X"}, {"category", "C"}, {"images", {"1f600", 7}}}, good1}).dump(),
         {"ONE"},
         "element 0 has a number among its \"images\""},
        {"element not an object",
         Json::array({"ONE", good1, nullptr}).dump(),
         {"ONE"},
         "element 2 is null, not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture. A line left from an earlier case could satisfy a later
        // check, and a pack left in JSONFiles would make DE a repeated identifier.
        log.clear();
        catalogue->JSONFiles.clear();
        AddPack(LevelType::DE, c.text);
        ASSERT_TRUE(RunLoad());
        EXPECT_EQ(Answers(*catalogue, LevelType::DE), c.answers);
        if (*c.logged) {
            EXPECT_TRUE(LogContains(c.logged)) << testing::PrintToString(log);
            EXPECT_TRUE(LogContains("level pack DE")) << testing::PrintToString(log);
        } else {
            EXPECT_TRUE(log.empty()) << testing::PrintToString(log);
        }
    }
}

// The first 40 elements have a number as answer, so only the 41st loads. The log has to stay
// within ten lines and give the total, instead of one line for each bad element.
TEST_F(CatalogueTest, ManyBadElementsGiveAFewLinesAndACount) {
    Json pack = Json::array();
    for (int i = 0; i < 40; ++i) pack.push_back(Json{{"answer", i}});
    pack.push_back(Puzzle("LAST", "C", {"1f600"}));
    AddPack(LevelType::ES, pack.dump());
    ASSERT_TRUE(RunLoad());
    EXPECT_EQ(Answers(*catalogue, LevelType::ES), std::vector<std::string>{"LAST"});
    EXPECT_LE(log.size(), 10u) << testing::PrintToString(log);
    EXPECT_TRUE(LogContains("40 of 41 elements skipped"));
}

TEST_F(CatalogueTest, UnreadableAndRepeatedAssetsAreLoggedAndTheRestLoads) {
    AddPack(LevelType::EN, Json::array({Puzzle("FIRST", "C", {"1f600"})}).dump());
    // The repeat is an empty array on purpose: if it replaced the first EN pack, "FIRST" would be
    // gone.
    catalogue->JSONFiles.push_back({static_cast<int32_t>(LevelType::EN), {WritePack("again.json", "[]")}});
    catalogue->JSONFiles.push_back({static_cast<int32_t>(LevelType::FR), {packs.File("missing.json")}});
    // A folder with the pack's name is a different failure from a missing file: the path exists
    // but has no content to read.
    std::filesystem::create_directory(packs.File("IT.json"));
    catalogue->JSONFiles.push_back({static_cast<int32_t>(LevelType::IT), {packs.File("IT.json")}});
    // Registered after the failing entries, so it loads only if they do not stop the loop.
    AddPack(LevelType::BEST_OF_2019, Json::array({Puzzle("LATER", "C", {"1f600"})}).dump());
    ASSERT_TRUE(RunLoad());

    EXPECT_EQ(Answers(*catalogue, LevelType::EN), std::vector<std::string>{"FIRST"});
    EXPECT_EQ(Answers(*catalogue, LevelType::BEST_OF_2019), std::vector<std::string>{"LATER"});
    EXPECT_EQ(catalogue->Count(static_cast<int>(LevelType::FR)), 0);
    EXPECT_EQ(catalogue->Count(static_cast<int>(LevelType::IT)), 0);
    EXPECT_TRUE(LogContains("level pack EN (" + packs.File("again.json") + ") repeats an identifier"));
    EXPECT_TRUE(LogContains("level pack FR (" + packs.File("missing.json") + ") cannot be read"));
    EXPECT_TRUE(LogContains("level pack IT (" + packs.File("IT.json") + ") cannot be read"));
}

// ---- the catalogue in the assembled game -------------------------------------------

class CatalogueStartupTest : public game_test::GameFixture {
protected:
    // The assets folder is shared by the whole test program, so a test that changed it must not
    // leave it to the next one.
    void TearDown() override {
        GameFixture::TearDown();
        engine::SetAssetsDir(QUIBBO_ASSETS_DIR);
    }
};

// Reads the same files a second time, straight through nlohmann::json, and uses them as the
// expected values. A skipped element would make Count smaller than the size of the array.
TEST_F(CatalogueStartupTest, TheStartUpLoadsEveryShippedPackUnderItsIdentifier) {
    ASSERT_TRUE(StartGame());
    ASSERT_NE(JsonManager::Instance, nullptr);
    for (LevelType type : kAllLevelTypes) {
        SCOPED_TRACE(LevelTypeName(type));
        auto text = engine::ReadFile(std::string(QUIBBO_ASSETS_DIR) + "/levels/" + LevelTypeName(type) + ".json");
        ASSERT_TRUE(text);
        Json pack = Json::parse(*text);
        int n = static_cast<int>(pack.size());
        EXPECT_EQ(JsonManager::Instance->Count(static_cast<int>(type)), n);
        // The first and last puzzle stand for the whole pack. This needs at least one puzzle per
        // pack, since n = 0 would give the index -1.
        for (int i : {0, n - 1}) {
            Level level = JsonManager::Instance->Item(type, i);
            EXPECT_EQ(level.answer, pack[i]["answer"].get<std::string>());
            EXPECT_EQ(level.category, pack[i]["category"].get<std::string>());
            // Only the number of images is compared, because loading takes ".webp" out of names
            // that may carry it in the file.
            EXPECT_EQ(level.images.size(), pack[i]["images"].size());
        }
        EXPECT_FALSE(JsonManager::Instance->IsValid(type, n));
    }
    // Load errors start with "level pack", the name and an opening bracket, so none of the shipped
    // packs may have produced one.
    for (LevelType type : kAllLevelTypes)
        EXPECT_FALSE(LogContains("level pack " + LevelTypeName(type) + " (")) << testing::PrintToString(log);
}

TEST_F(CatalogueStartupTest, BrokenPacksStillReachTheWelcomeScreen) {
    game_test::TempDataDir assets;
    // std::ofstream does not create folders, so "levels" has to exist before the first write.
    std::filesystem::create_directory(assets.File("levels"));
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(assets.File(std::string("levels/") + name), std::ios::binary) << text;
    };
    write("EN.json", "[{\"answer\": \"DOG\",");  // cut off
    write("DE.json", "{\"answer\": \"HUND\"}");  // not an array
    write("ES.json", Json::array({Json{{"answer", 1}}, Puzzle("PERRO", "Animal", {"1f436"})}).dump());
    std::filesystem::create_directory(assets.File("levels/FR.json"));  // unreadable
    // IT and the best-of packs are missing altogether.
    engine::SetAssetsDir(assets.Path());

    // Comes after the assets folder is set, because the packs are read during the start-up.
    ASSERT_TRUE(StartGame());
    const JsonManager& catalogue = *JsonManager::Instance;
    EXPECT_EQ(catalogue.Count(static_cast<int>(LevelType::EN)), 0);
    EXPECT_EQ(catalogue.Count(static_cast<int>(LevelType::DE)), 0);
    // Only the element with the number as answer is dropped, and "PERRO" moves up to position 0.
    EXPECT_EQ(Answers(catalogue, LevelType::ES), std::vector<std::string>{"PERRO"});
    ExpectPlaceholder(catalogue.Item(LevelType::BEST_OF_2017, 0));
    // Covers each kind of damage: cut-off text, no array, one bad element, a folder in place of a
    // file, and missing files.
    for (const char* line : {"level pack EN", "level pack DE", "level pack ES", "level pack FR", "level pack IT",
                             "level pack BEST_OF_2019"})
        EXPECT_TRUE(LogContains(line)) << line;
    EXPECT_TRUE(LogContains("~~~~> All task done"));
}
