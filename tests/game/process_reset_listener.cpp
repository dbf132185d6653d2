// Every game test starts and ends with the engine's process state and the game's
// Instance slots fresh (game_test::ResetProcessState), fixture or none. The listener
// runs before a fixture is made and after it is gone.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

class ProcessReset : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { game_test::ResetProcessState(); }
    void OnTestEnd(const testing::TestInfo&) override { game_test::ResetProcessState(); }
};

const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ProcessReset);  // gtest owns it
    return true;
}();

}  // namespace
