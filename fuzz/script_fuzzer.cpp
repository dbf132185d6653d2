// --script files.
#include "app/script.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    app::ScriptParse parsed = app::ParseScript(std::string(fuzz::Text(data, size)));
    // A script parses whole or not at all: an error together with even one command traps.
    if (!parsed.error.empty() && !parsed.commands.empty()) __builtin_trap();
    return 0;
}
