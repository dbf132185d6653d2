// Language files: one JSON object of interface texts.
#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "game/ui/lang_word.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto text = fuzz::Text(data, size);
    // The last argument turns exceptions off, so broken JSON comes back as a discarded value. The
    // next line drops it, along with valid JSON that is not an object, such as [1].
    nlohmann::json object = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (object.is_discarded() || !object.is_object()) return 0;
    game::LangWord words;
    std::vector<std::string> missing;
    game::FromJson(object, words, &missing);
    return 0;
}
