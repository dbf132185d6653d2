// The region check's reply, searched for its member.
#include "fuzz_support.h"
#include "game/services/consent_manager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game::ConsentManager::ParseGDPRApplicable(std::string(fuzz::Text(data, size)));
    return 0;
}
