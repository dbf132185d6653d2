// The shipped level packs against the rules the puzzle screen relies on: every pack
// loads whole, is long enough, names pictures that exist, and keeps its answers inside
// the slot layout and the pack language's alphabet. And against the content guide
// (assets/levels/README.md): no puzzle twice in one language, not even as a longer answer
// built on another one's clue, categories from the language's list, no padded clues, no
// swearing pictures, few drinks and none early, an easy start.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <set>
#include <sstream>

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
    std::string language;
    std::u32string extraLetters;  // beyond A-Z
};

// In play order within a language: a puzzle belongs to the first pack that has it.
const PackRule kPacks[] = {
    {LevelType::EN, 317, "en", U""},           {LevelType::DE, 318, "de", U"ÄÖÜ"},
    {LevelType::ES, 324, "es", U"ÑÁÉÍÓÚÜ"},    {LevelType::FR, 320, "fr", U"ÀÂÆÇÉÈÊËÎÏÔŒÙÛÜŸ"},
    {LevelType::IT, 389, "it", U"ÀÈÉÌÒÙÍÓ"},   {LevelType::BEST_OF_2016, 128, "en", U""},
    {LevelType::BEST_OF_2017, 128, "en", U""}, {LevelType::BEST_OF_2018, 128, "en", U""},
    {LevelType::BEST_OF_2019, 130, "en", U""},
};

// Each language's categories, as the content guide lists them.
const std::map<std::string, std::set<std::string>> kCategories = {
    {"en",
     {"Animal", "Plant",     "Nature", "Space",   "Food", "Drink", "Place",  "Item",  "Fashion", "Vehicle", "Job",
      "Person", "Character", "Film",   "TV Show", "Song", "Music", "Stage",  "Book",  "Story",   "Rhyme",   "Game",
      "Sport",  "Event",     "Trend",  "Meme",    "Tech", "Word",  "Phrase", "Dance", "Feeling"}},
    {"de", {"Tier",     "Natur",   "Wetter",    "Weltraum", "Essen",   "Obst",        "Gemüse",     "Getränk",
            "Süßes",    "Verkehr", "Ort",       "Stadt",    "Beruf",   "Sport",       "Spiel",      "Freizeit",
            "Musik",    "Film",    "Fernsehen", "Buch",     "Märchen", "Figur",       "Person",     "Fest",
            "Haushalt", "Technik", "Kleidung",  "Körper",   "Gefühl",  "Redewendung", "Sprichwort", "Wort"}},
    {"es", {"Animal",     "Naturaleza", "Comida",  "Postre",    "Fruta",      "Bebida",   "Lugar",    "País",
            "Transporte", "Objeto",     "Ropa",    "Profesión", "Personaje",  "Fantasía", "Película", "Televisión",
            "Libro",      "Cuento",     "Canción", "Música",    "Deporte",    "Juego",    "Fiesta",   "Costumbre",
            "Expresión",  "Saludo",     "Refrán",  "Palabra",   "Tecnología", "Arte"}},
    {"fr", {"Animal",     "Nature",  "Espace",   "Fruit", "Légume",    "Plat",      "Repas",     "Boulangerie",
            "Dessert",    "Boisson", "Lieu",     "Ville", "Pays",      "Transport", "Objet",     "Métier",
            "Personnage", "Film",    "Émission", "Livre", "Conte",     "Chanson",   "Musique",   "Art",
            "Sport",      "Jeu",     "Loisir",   "Fête",  "Tradition", "École",     "Politesse", "Expression"}},
    {"it",
     {"Animale", "Natura",    "Spazio",    "Cibo",        "Dolce",    "Frutta", "Verdura", "Bevanda",     "Luogo",
      "Città",   "Paese",     "Trasporto", "Oggetto",     "Mestiere", "Sport",  "Gioco",   "Festa",       "Tradizione",
      "Musica",  "Canzone",   "Film",      "Televisione", "Libro",    "Fiaba",  "Storia",  "Personaggio", "Espressione",
      "Saluto",  "Proverbio", "Parola",    "Scuola",      "Oroscopo", "Vestiti"}},
};

// Leading words that do not make an answer new: THE FLOSS is FLOSS again.
const std::map<std::string, std::set<std::string>> kArticles = {
    {"en", {"THE", "A", "AN"}},
    {"de", {"DER", "DIE", "DAS"}},
    {"es", {"EL", "LA", "LOS", "LAS"}},
    {"fr", {"LE", "LA", "LES"}},
    {"it", {"IL", "LO", "LA", "I", "GLI", "LE"}},
};

// Rebuses where the number of a picture is the clue; any other repeated picture pads.
const std::set<std::string> kCountingRebuses = {
    "TIC^TAC^TOE",
    "THREE^LITTLE PIGS",
    "THREE BILLBOARDS",
    "SEVEN^RINGS",
    "PANIK^KALM",
    "ADVENT",
    "ZWISCHEN ZWEI^STÜHLEN",
    "DIE^DREI FRAGEZEICHEN",
    "REYES^MAGOS",
    "LOS^TRES CERDITOS",
    "CUATRO^GATOS",
    "TRES^TRISTES TIGRES",
    "HAUT^COMME TROIS^POMMES",
    "ROMOLO^E REMO",
    "QUATTRO FORMAGGI",
    "SUDARE^SETTE CAMICIE",
};

// Pictures that swear or make a rude sign: never in a game for all ages.
const std::set<std::string> kSwearingPictures = {
    "1f92c",  // face with symbols on the mouth
    "1f595",  // middle finger
};

// Pictures of alcoholic drinks. A pack keeps a few, where the drink is the subject.
const std::set<std::string> kDrinkPictures = {
    "1f37a", "1f37b", "1f377", "1f378", "1f379", "1f942", "1f943", "1f37e", "1f376",
};
constexpr size_t kMaxDrinkPuzzles = 3;

// The rise in answer length over a pack: a rank correlation with the position in this
// range (a sort by length is near 1, no rise near 0), and the last fifth no wall above the
// fourth.
constexpr double kMinRise = 0.5;
constexpr double kMaxRise = 0.75;
constexpr double kMaxLastFifthStep = 2.5;  // letters

constexpr size_t kEasyStart = 20;  // puzzles that must all be easy at the start of a pack
constexpr size_t kEasyLetters = 12;
constexpr size_t kEasyPictures = 3;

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
        if (r.empty())
            problems.push_back(which + " is empty");
        else if (r.front() == U'^' || r.back() == U'^')
            problems.push_back(which + " starts or ends with ^");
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

// The answer's words: split at the blank and the "^" cells.
std::vector<std::string> Words(const std::string& answer) {
    std::vector<std::string> out;
    std::string word;
    for (char c : answer + ' ') {
        if (c == ' ' || c == '^') {
            if (!word.empty()) out.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return out;
}

// What makes two answers the same puzzle: their words run together, a leading article dropped.
std::string SameAnswerKey(const std::string& answer, const std::string& language) {
    std::vector<std::string> words = Words(answer);
    const auto& articles = kArticles.at(language);
    size_t first = words.size() > 1 && articles.count(words.front()) ? 1 : 0;
    std::string key;
    for (size_t i = first; i < words.size(); ++i) key += words[i];
    return key;
}

// Whether `longer` says all of `shorter` (a leading article dropped) as whole words in a
// row and more besides, and reuses at least two of its pictures: ANGRY^BIRDS MOVIE with
// the pictures of ANGRY^BIRDS is solved from memory. A longer answer that shares one
// picture (RED^PANDA next to PANDA) needs that picture to name its own subject.
bool BuildsOnAnotherClue(const Level& longer, const Level& shorter, const std::string& language) {
    std::vector<std::string> big = Words(longer.answer), small = Words(shorter.answer);
    if (small.size() > 1 && kArticles.at(language).count(small.front())) small.erase(small.begin());
    if (small.empty() || small.size() >= big.size()) return false;
    bool contained = std::search(big.begin(), big.end(), small.begin(), small.end()) != big.end();
    if (!contained) return false;
    std::set<std::string> a(longer.images.begin(), longer.images.end());
    size_t shared = 0;
    for (const std::string& name : std::set<std::string>(shorter.images.begin(), shorter.images.end()))
        shared += a.count(name);
    return shared >= 2;
}

bool ShowsAny(const Level& level, const std::set<std::string>& pictures) {
    return std::any_of(level.images.begin(), level.images.end(),
                       [&](const std::string& name) { return pictures.count(name) > 0; });
}

// A picture that comes twice, unless the answer says a word twice or the count is the clue.
std::string PaddingPicture(const std::string& answer, const std::vector<std::string>& images) {
    std::vector<std::string> words = Words(answer);
    std::set<std::string> distinct(words.begin(), words.end());
    if (distinct.size() < words.size() || kCountingRebuses.count(answer)) return "";
    std::set<std::string> seen;
    for (const std::string& name : images)
        if (!seen.insert(name).second) return name;
    return "";
}

double MedianLetters(std::vector<Level>::const_iterator begin, std::vector<Level>::const_iterator end) {
    std::vector<size_t> lengths;
    for (auto it = begin; it != end; ++it) lengths.push_back(Letters(it->answer).size());
    std::sort(lengths.begin(), lengths.end());
    size_t n = lengths.size();
    return n % 2 ? lengths[n / 2] : (lengths[n / 2 - 1] + lengths[n / 2]) / 2.0;
}

// Spearman's rank correlation of two equally long series (tied values share their mean rank).
double RankCorrelation(const std::vector<double>& x, const std::vector<double>& y) {
    auto ranks = [](const std::vector<double>& v) {
        std::vector<size_t> order(v.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
        std::vector<double> r(v.size());
        for (size_t i = 0; i < order.size();) {
            size_t j = i;
            while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
            for (size_t k = i; k <= j; ++k) r[order[k]] = (i + j) / 2.0;
            i = j + 1;
        }
        return r;
    };
    std::vector<double> rx = ranks(x), ry = ranks(y);
    double n = static_cast<double>(x.size()), mx = (n - 1) / 2, my = mx, sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sxy += (rx[i] - mx) * (ry[i] - my);
        sxx += (rx[i] - mx) * (rx[i] - mx);
        syy += (ry[i] - my) * (ry[i] - my);
    }
    return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0;
}

std::string Describe(LevelType type, size_t i, const Level& level) {
    return LevelTypeName(type) + " #" + std::to_string(i) + " \"" + level.answer + "\"";
}

std::string Lines(const std::vector<std::string>& problems) {
    std::string out;
    for (const auto& p : problems) out += "\n  " + p;
    return out;
}

// A pack through the game's own parser; the error lines it wrote go to `errors`.
std::vector<Level> LoadPack(LevelType type, std::vector<std::string>* errors = nullptr) {
    auto text = engine::ReadFile(PackFile(type));
    if (!text) return {};
    engine::Log::SetQuiet(true);
    engine::Log::SetSink([errors](const std::string& line) {
        if (errors) errors->push_back(line);
    });
    std::vector<Level> levels = JsonManager::ParsePack(*text, LevelTypeName(type));
    engine::Log::SetSink(nullptr);
    engine::Log::SetQuiet(false);
    return levels;
}

class PackContent : public ::testing::TestWithParam<PackRule> {
protected:
    void SetUp() override {
        auto text = engine::ReadFile(PackFile(GetParam().type));
        ASSERT_TRUE(text) << PackFile(GetParam().type);
        raw = nlohmann::json::parse(*text, nullptr, false);
        levels = LoadPack(GetParam().type, &errors);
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

TEST_P(PackContent, CategoriesComeFromTheLanguagesList) {
    const auto& allowed = kCategories.at(GetParam().language);
    ExpectEvery("category list", [&](const Level& level) {
        return allowed.count(level.category) ? std::string() : "category \"" + level.category + "\" is not on the list";
    });
}

TEST_P(PackContent, NoPictureIsRepeatedToPadAClue) {
    ExpectEvery("padding", [](const Level& level) {
        std::string name = PaddingPicture(level.answer, level.images);
        return name.empty() ? name : "picture " + name + " comes twice";
    });
}

TEST_P(PackContent, TheTowerPictureNeedsTheFrenchFlag) {
    // The tower picture is Tokyo's; it reads as a French tower only next to the flag.
    ExpectEvery("tower", [](const Level& level) {
        auto has = [&](const char* name) {
            return std::find(level.images.begin(), level.images.end(), name) != level.images.end();
        };
        return has("1f5fc") && !has("1f1eb-1f1f7") ? std::string("tower without the French flag") : std::string();
    });
}

TEST_P(PackContent, NoPictureSwears) {
    ExpectEvery("swearing", [](const Level& level) {
        return ShowsAny(level, kSwearingPictures) ? std::string("a swearing picture") : std::string();
    });
}

TEST_P(PackContent, AFewDrinksAndNoneAtTheStart) {
    std::vector<std::string> drinks;
    for (size_t i = 0; i < levels.size(); ++i)
        if (ShowsAny(levels[i], kDrinkPictures)) {
            drinks.push_back(Describe(GetParam().type, i, levels[i]));
            EXPECT_GE(i, kEasyStart) << drinks.back() << " shows a drink among the first " << kEasyStart;
        }
    EXPECT_LE(drinks.size(), kMaxDrinkPuzzles) << "puzzles with a drink:" << Lines(drinks);
}

TEST_P(PackContent, OpensEasyAndGrowsHarder) {
    ASSERT_GE(levels.size(), 2 * kEasyStart);
    std::vector<std::string> problems;
    for (size_t i = 0; i < kEasyStart; ++i) {
        const Level& level = levels[i];
        if (Letters(level.answer).size() > kEasyLetters || level.images.size() > kEasyPictures)
            problems.push_back(Describe(GetParam().type, i, level) + " is too hard to come this early");
    }
    EXPECT_TRUE(problems.empty()) << Lines(problems);
    double first = MedianLetters(levels.begin(), levels.begin() + kEasyStart);
    double last = MedianLetters(levels.end() - kEasyStart, levels.end());
    EXPECT_LT(first, last) << "median letters of the first and the last " << kEasyStart;
}

TEST_P(PackContent, RisesGentlyToTheEnd) {
    ASSERT_GE(levels.size(), 10u);
    std::vector<double> position, length;
    for (size_t i = 0; i < levels.size(); ++i) {
        position.push_back(static_cast<double>(i));
        length.push_back(static_cast<double>(Letters(levels[i].answer).size()));
    }
    double rise = RankCorrelation(position, length);
    EXPECT_GE(rise, kMinRise) << "answers hardly grow longer over the pack";
    EXPECT_LE(rise, kMaxRise) << "the pack is ordered by length alone";
    size_t fifth = levels.size() / 5;
    auto mean = [&](size_t from) {
        return std::accumulate(length.begin() + from, length.begin() + from + fifth, 0.0) / fifth;
    };
    double fourth = mean(levels.size() - 2 * fifth), last = mean(levels.size() - fifth);
    EXPECT_LE(last - fourth, kMaxLastFifthStep)
        << "mean letters of the fourth and the last fifth: " << fourth << ", " << last;
}

static std::string PackName(const ::testing::TestParamInfo<PackRule>& pack) { return LevelTypeName(pack.param.type); }
INSTANTIATE_TEST_SUITE_P(Packs, PackContent, ::testing::ValuesIn(kPacks), PackName);

// Across the packs of one language no answer comes twice, counting near-copies, and no
// two puzzles share the same pictures.
TEST(LanguageContent, NoPuzzleComesTwiceInALanguage) {
    std::map<std::string, std::string> answers, pictures;  // language + key -> first puzzle
    std::vector<std::string> problems;
    for (const PackRule& pack : kPacks) {
        std::vector<Level> levels = LoadPack(pack.type);
        ASSERT_FALSE(levels.empty()) << LevelTypeName(pack.type);
        for (size_t i = 0; i < levels.size(); ++i) {
            std::string here = Describe(pack.type, i, levels[i]);
            auto answer = answers.emplace(pack.language + " " + SameAnswerKey(levels[i].answer, pack.language), here);
            if (!answer.second) problems.push_back(here + " repeats " + answer.first->second);
            std::vector<std::string> names = levels[i].images;
            std::sort(names.begin(), names.end());
            std::ostringstream key;
            key << pack.language;
            for (const auto& name : names) key << ' ' << name;
            auto clue = pictures.emplace(key.str(), here);
            if (!clue.second) problems.push_back(here + " has the pictures of " + clue.first->second);
        }
    }
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

// Across the packs of one language no answer is another answer with more words and
// nearly the same clue.
TEST(LanguageContent, NoAnswerIsAnotherOneWithItsClue) {
    struct Entry {
        std::string language, where;
        Level level;
    };
    std::vector<Entry> all;
    for (const PackRule& pack : kPacks) {
        std::vector<Level> levels = LoadPack(pack.type);
        ASSERT_FALSE(levels.empty()) << LevelTypeName(pack.type);
        for (size_t i = 0; i < levels.size(); ++i)
            all.push_back({pack.language, Describe(pack.type, i, levels[i]), levels[i]});
    }
    std::vector<std::string> problems;
    for (const Entry& longer : all)
        for (const Entry& shorter : all)
            if (&longer != &shorter && longer.language == shorter.language &&
                BuildsOnAnotherClue(longer.level, shorter.level, longer.language))
                problems.push_back(longer.where + " builds on the clue of " + shorter.where);
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

// The checks themselves: each bad answer must be caught, each good one let through.
TEST(ContentRules, TheAnswerChecksCatchEveryBrokenShape) {
    const char* good[] = {"A",  "STARFISH", "ICE CREAM", "HOT^DOG", "ÄPFEL", "PÂTE^À^SEL", "ABCDEFGHIJKL MNOPQRST",
                          "ŒUF"};
    for (const char* answer : good)
        EXPECT_TRUE(ShapeProblems(answer).empty()) << answer << Lines(ShapeProblems(answer));
    const char* bad[] = {
        "",                        // no letters
        "ABCDEFGHIJK MNOPQRSTUV",  // 21 letters
        "ICE CREAM CONE",          // two blanks
        "ABCDEFGHIJKLM",           // 13 cells on a row
        "ABCDEFGH^ABCD",           // 13 cells with the gap
        " ICE",                    // leading blank
        "ICE ",                    // trailing blank
        "^ICE",                    // leading gap
        "ICE^ CREAM",              // gap at a row's end
        "ICE ^CREAM",              // gap at a row's start
        "\xC3",                    // cut-off UTF-8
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

TEST(ContentRules, NearCopiesShareAKey) {
    struct Case {
        const char* a;
        const char* b;
        const char* language;
        bool same;
    } cases[] = {
        {"FLOSS", "THE^FLOSS", "en", true},
        {"ROCKETMAN", "ROCKET^MAN", "en", true},
        {"THE^LION KING", "LION^KING", "en", true},
        {"LIGHTHOUSE", "THE LIGHTHOUSE", "en", true},
        {"DIE^EISKÖNIGIN", "EISKÖNIGIN", "de", true},
        {"LA^SIRENETTA", "SIRENETTA", "it", true},
        {"A", "AN", "en", false},
        {"THE^BOYS", "BOYS", "de", false},
        {"TOY^STORY", "TOY^STORY FOUR", "en", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SameAnswerKey(c.a, c.language) == SameAnswerKey(c.b, c.language), c.same) << c.a << " / " << c.b;
}

TEST(ContentRules, ARepeatedPictureMustBeTheClue) {
    struct Case {
        const char* answer;
        std::vector<std::string> images;
        bool padded;
    } cases[] = {
        {"MELA", {"1f34e", "1f34f", "1f34e"}, true},
        {"MELA", {"1f34e", "1f34f"}, false},
        {"ICE^ICE^BABY", {"1f9ca", "1f9ca", "1f476"}, false},       // the answer says it twice
        {"THREE^LITTLE PIGS", {"1f437", "1f437", "1f437"}, false},  // the count is the clue
        {"THREE^LITTLE^CATS", {"1f431", "1f431"}, true},            // not on the list
    };
    for (const Case& c : cases) EXPECT_EQ(!PaddingPicture(c.answer, c.images).empty(), c.padded) << c.answer;
}

static Level Puzzle(const char* answer, std::vector<std::string> images) {
    Level level(answer, "Word");
    level.images = std::move(images);
    return level;
}

TEST(ContentRules, ALongerAnswerMayNotReuseTheShortersClue) {
    struct Case {
        Level longer, shorter;
        const char* language;
        bool caught;
    } cases[] = {
        {Puzzle("ANGRY^BIRDS MOVIE", {"1f620", "1f426", "1f3ac"}), Puzzle("ANGRY^BIRDS", {"1f620", "1f426", "1f437"}),
         "en", true},
        {Puzzle("MAGIC^CARPET", {"1fa84", "1f697", "1f436"}), Puzzle("CARPET", {"1f697", "1f436"}), "en", true},
        {Puzzle("FLOSS^DANCE", {"1f9b7", "1f57a"}), Puzzle("THE^FLOSS", {"1f57a", "1f9b7", "1f392"}), "en",
         true},  // article dropped
        {Puzzle("BIANCO^NATALE", {"26aa", "2744", "1f384"}), Puzzle("BIANCO", {"26aa", "2744"}), "it", true},
        {Puzzle("RED^PANDA", {"1f534", "1f43c"}), Puzzle("PANDA", {"1f43c", "1f697"}), "en",
         false},  // one picture shared
        {Puzzle("CANDYFLOSS", {"1f36c", "1f9b7"}), Puzzle("FLOSS", {"1f9b7", "1f36c"}), "en",
         false},  // not a whole word
        {Puzzle("TOY^STORY", {"1f9f8", "1f920"}), Puzzle("TOY^STORY", {"1f9f8", "1f920"}), "en",
         false},  // no word more
        {Puzzle("STORY^TOY", {"1f9f8", "1f920"}), Puzzle("TOY^STORY", {"1f9f8", "1f920"}), "en",
         false},  // not in a row
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildsOnAnotherClue(c.longer, c.shorter, c.language), c.caught)
            << c.longer.answer << " / " << c.shorter.answer;
}

TEST(ContentRules, TheRankCorrelationOfARise) {
    EXPECT_DOUBLE_EQ(RankCorrelation({0, 1, 2, 3}, {1, 5, 7, 20}), 1.0);  // any rising series
    EXPECT_DOUBLE_EQ(RankCorrelation({0, 1, 2, 3}, {9, 4, 2, 1}), -1.0);
    EXPECT_DOUBLE_EQ(RankCorrelation({0, 1, 2, 3}, {5, 5, 5, 5}), 0.0);  // flat
    EXPECT_NEAR(RankCorrelation({0, 1, 2, 3, 4}, {1, 3, 2, 5, 4}), 0.8, 1e-12);
    EXPECT_NEAR(RankCorrelation({0, 1, 2, 3}, {1, 2, 2, 3}), 0.9486832980505138, 1e-12);  // ties share a rank
}

TEST(ContentRules, SwearingAndDrinkPicturesAreKnown) {
    EXPECT_TRUE(ShowsAny(Puzzle("FLUCH", {"1f3dd", "1f92c"}), kSwearingPictures));
    EXPECT_FALSE(ShowsAny(Puzzle("PIRAT", {"1f3dd", "2620"}), kSwearingPictures));
    EXPECT_TRUE(ShowsAny(Puzzle("SEKT", {"1f942"}), kDrinkPictures));
    EXPECT_FALSE(ShowsAny(Puzzle("MILCH", {"1f95b", "1f404"}), kDrinkPictures));
}
