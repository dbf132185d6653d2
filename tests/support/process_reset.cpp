// Every test of the executable that is linked with this file starts and ends with the
// engine's process state fresh (engine::ResetProcessState), whatever an earlier test
// left behind and whether or not it has a fixture. The listener runs before a fixture
// is made and after it is gone, so a fixture builds on a fresh process.
#include <gtest/gtest.h>

#include "engine/process_state.h"

namespace {

class ProcessReset : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { engine::ResetProcessState(); }
    void OnTestEnd(const testing::TestInfo&) override { engine::ResetProcessState(); }
};

const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ProcessReset);  // gtest owns it
    return true;
}();

}  // namespace
