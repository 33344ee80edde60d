// The test binaries' main: GoogleTest plus a listener that checks, after every test,
// that the test cleaned up after itself (see invariants.h). A leak here is reported
// against the test that made it, not against whichever later test trips over it.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "support/invariants.h"

namespace testing_support {
bool TakeErrorsExpected();
}

namespace {

class InvariantListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        engine::Log::ClearErrors();
        testing_support::TakeErrorsExpected();
        m_baseline = testing_support::TakeInvariantBaseline();
    }
    // Runs after the fixture is gone and before the result is printed, so a failure
    // here counts against this test.
    void OnTestEnd(const ::testing::TestInfo&) override {
        const bool errorsExpected = testing_support::TakeErrorsExpected();
        for (const std::string& broken : testing_support::BrokenInvariants(m_baseline, errorsExpected)) {
            ADD_FAILURE() << "after the test: " << broken;
        }
        engine::Log::ClearErrors();
    }

    testing_support::InvariantBaseline m_baseline;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new InvariantListener);
    return RUN_ALL_TESTS();
}
