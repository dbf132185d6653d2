// The shipped level packs against the rules the puzzle screen relies on: every pack
// loads whole, is long enough, names pictures that exist, and keeps its answers inside
// the slot layout and the pack language's alphabet.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/io/atomic_file.h"
#include "engine/platform/log.h"
#include "engine/text/utf8.h"
#include "game/state/json_manager.h"

using namespace game;

namespace {

constexpr size_t kMaxLetters = 20;  // tray tiles
constexpr size_t kMaxRow = 12;      // slots on one row, "^" cells included

struct PackRule {
    LevelType type;
    int minimum;
    std::u32string extraLetters;  // beyond A-Z
};

const PackRule kPacks[] = {
    {LevelType::EN, 300, U""},
    {LevelType::DE, 300, U"ÄÖÜ"},
    {LevelType::ES, 300, U"ÑÁÉÍÓÚÜ"},
    {LevelType::FR, 300, U"ÀÂÆÇÉÈÊËÎÏÔŒÙÛÜŸ"},
    {LevelType::IT, 300, U"ÀÈÉÌÒÙÍÓ"},
    {LevelType::BEST_OF_2016, 120, U""},
    {LevelType::BEST_OF_2017, 120, U""},
    {LevelType::BEST_OF_2018, 120, U""},
    {LevelType::BEST_OF_2019, 120, U""},
};

void PrintTo(const PackRule& pack, std::ostream* out) { *out << LevelTypeName(pack.type); }

std::string PackFile(LevelType type) {
    return std::string(QUIBBO_ASSETS_DIR) + "/levels/" + LevelTypeName(type) + ".json";
}

// The answer's letters: its code points without the blank and the "^" cells.
std::u32string Letters(const std::string& answer) {
    std::u32string out;
    for (char32_t c : engine::DecodeUtf8(answer))
        if (c != U' ' && c != U'^') out.push_back(c);
    return out;
}

// What is wrong with an answer's shape; empty when it fits the slots.
std::vector<std::string> ShapeProblems(const std::string& answer) {
    std::vector<std::string> problems;
    std::u32string cps = engine::DecodeUtf8(answer);
    if (cps.find(U'\uFFFD') != std::u32string::npos) problems.push_back("is not clean UTF-8");
    size_t letters = Letters(answer).size();
    if (letters < 1 || letters > kMaxLetters) problems.push_back(std::to_string(letters) + " letters");
    if (std::count(cps.begin(), cps.end(), U' ') > 1) problems.push_back("more than one blank");
    size_t start = 0;
    for (size_t row = 0; start <= cps.size(); ++row) {
        size_t end = cps.find(U' ', start);
        if (end == std::u32string::npos) end = cps.size();
        std::u32string r = cps.substr(start, end - start);
        std::string which = "row " + std::to_string(row + 1);
        if (r.empty()) problems.push_back(which + " is empty");
        else if (r.front() == U'^' || r.back() == U'^') problems.push_back(which + " starts or ends with ^");
        if (r.size() > kMaxRow) problems.push_back(which + " has " + std::to_string(r.size()) + " cells");
        start = end + 1;
    }
    return problems;
}

// Letters outside A-Z and the pack's extra letters.
std::u32string ForeignLetters(const std::string& answer, const std::u32string& extra) {
    std::u32string out;
    for (char32_t c : Letters(answer))
        if (!(c >= U'A' && c <= U'Z') && extra.find(c) == std::u32string::npos) out.push_back(c);
    return out;
}

std::string Describe(LevelType type, size_t i, const Level& level) {
    return LevelTypeName(type) + " #" + std::to_string(i) + " \"" + level.answer + "\"";
}

std::string Lines(const std::vector<std::string>& problems) {
    std::string out;
    for (const auto& p : problems) out += "\n  " + p;
    return out;
}

class PackContent : public ::testing::TestWithParam<PackRule> {
protected:
    // The pack through the game's own parser, with the error lines it wrote.
    void SetUp() override {
        auto text = engine::ReadFile(PackFile(GetParam().type));
        ASSERT_TRUE(text) << PackFile(GetParam().type);
        raw = nlohmann::json::parse(*text, nullptr, false);
        engine::Log::SetQuiet(true);
        engine::Log::SetSink([this](const std::string& line) { errors.push_back(line); });
        levels = JsonManager::ParsePack(*text, LevelTypeName(GetParam().type));
        engine::Log::SetSink(nullptr);
        engine::Log::SetQuiet(false);
    }
    // Runs check on every puzzle and fails with one line per puzzle that breaks it.
    template <class F>
    void ExpectEvery(const char* rule, F check) {
        std::vector<std::string> problems;
        for (size_t i = 0; i < levels.size(); ++i)
            if (std::string why = check(levels[i]); !why.empty())
                problems.push_back(Describe(GetParam().type, i, levels[i]) + ": " + why);
        EXPECT_TRUE(problems.empty()) << rule << ":" << Lines(problems);
    }

    nlohmann::json raw;
    std::vector<Level> levels;
    std::vector<std::string> errors;
};

}  // namespace

TEST_P(PackContent, LoadsWholeAndMeetsItsMinimum) {
    ASSERT_TRUE(raw.is_array());
    EXPECT_TRUE(errors.empty()) << Lines(errors);
    EXPECT_EQ(levels.size(), raw.size());
    EXPECT_GE(static_cast<int>(levels.size()), GetParam().minimum);
}

TEST_P(PackContent, EveryPictureIsAShippedFile) {
    const std::string dir = std::string(QUIBBO_ASSETS_DIR) + "/Emojis/";
    ExpectEvery("pictures", [&](const Level& level) {
        std::string missing;
        for (const std::string& name : level.images)
            if (!std::filesystem::is_regular_file(dir + name + ".webp")) missing += " " + name;
        if (level.images.size() < 2 || level.images.size() > 5)
            return std::to_string(level.images.size()) + " pictures (2 to 5)" + missing;
        return missing.empty() ? std::string() : "no picture file for" + missing;
    });
}

TEST_P(PackContent, AnswersFitTheSlots) {
    ExpectEvery("answer shape", [](const Level& level) {
        std::string out;
        for (const auto& p : ShapeProblems(level.answer)) out += (out.empty() ? "" : ", ") + p;
        return out;
    });
}

TEST_P(PackContent, AnswersUseThePackLanguagesCapitals) {
    ExpectEvery("letters", [&](const Level& level) {
        std::u32string foreign = ForeignLetters(level.answer, GetParam().extraLetters);
        return foreign.empty() ? std::string() : "letters " + engine::EncodeUtf8(foreign) + " do not belong";
    });
}

TEST_P(PackContent, EveryPuzzleHasACategory) {
    ExpectEvery("category", [](const Level& level) {
        bool blank = level.category.find_first_not_of(" \t") == std::string::npos;
        return blank ? std::string("no category") : std::string();
    });
}

TEST_P(PackContent, NoAnswerComesTwice) {
    std::map<std::u32string, size_t> first;
    std::vector<std::string> problems;
    for (size_t i = 0; i < levels.size(); ++i) {
        auto [at, fresh] = first.emplace(Letters(levels[i].answer), i);
        if (!fresh)
            problems.push_back(Describe(GetParam().type, i, levels[i]) + " repeats #" + std::to_string(at->second));
    }
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

static std::string PackName(const ::testing::TestParamInfo<PackRule>& pack) { return LevelTypeName(pack.param.type); }
INSTANTIATE_TEST_SUITE_P(Packs, PackContent, ::testing::ValuesIn(kPacks), PackName);

// The checks themselves: each bad answer must be caught, each good one let through.
TEST(ContentRules, TheAnswerChecksCatchEveryBrokenShape) {
    const char* good[] = {"A", "STARFISH", "ICE CREAM", "HOT^DOG", "ÄPFEL", "PÂTE^À^SEL", "ABCDEFGHIJKL MNOPQRST",
                          "ŒUF"};
    for (const char* answer : good) EXPECT_TRUE(ShapeProblems(answer).empty()) << answer << Lines(ShapeProblems(answer));
    const char* bad[] = {
        "",                          // no letters
        "ABCDEFGHIJK MNOPQRSTUV",    // 21 letters
        "ICE CREAM CONE",            // two blanks
        "ABCDEFGHIJKLM",             // 13 cells on a row
        "ABCDEFGH^ABCD",             // 13 cells with the gap
        " ICE",                      // leading blank
        "ICE ",                      // trailing blank
        "^ICE",                      // leading gap
        "ICE^ CREAM",                // gap at a row's end
        "ICE ^CREAM",                // gap at a row's start
        "\xC3",                      // cut-off UTF-8
    };
    for (const char* answer : bad) EXPECT_FALSE(ShapeProblems(answer).empty()) << '"' << answer << '"';
    // Twelve accented letters are twelve cells, not twenty-four bytes.
    EXPECT_TRUE(ShapeProblems("ÉÉÉÉÉÉÉÉÉÉÉÉ").empty());
    EXPECT_FALSE(ShapeProblems("ÉÉÉÉÉÉÉÉÉÉÉÉÉ").empty());
}

TEST(ContentRules, TheLetterCheckKnowsEachAlphabet) {
    EXPECT_EQ(ForeignLetters("ÄPFEL", U"ÄÖÜ"), U"");
    EXPECT_EQ(ForeignLetters("ÄPFEL", U""), U"Ä");
    EXPECT_EQ(ForeignLetters("apfel", U""), U"apfel");  // lower case does not count
    EXPECT_EQ(ForeignLetters("NIÑO", U"ÑÁÉÍÓÚÜ"), U"");
    EXPECT_EQ(ForeignLetters("CAFÉ2", U"É"), U"2");
    EXPECT_EQ(Letters("HOT^DOG BUN"), U"HOTDOGBUN");
}
