// In a build with assertions on, an assertion hit fails the test that hit it, from any thread, and
// a hit that a test names as expected is counted instead.
#include "support/AssertionsFailTests.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <thread>

namespace
{
void hitAnAssertion()
{
    jassertfalse;
}

TEST (AssertionsFailTests, AHitFailsTheTestFromAnyThread)
{
    if (! JUCE_ASSERTIONS_ENABLED)
        GTEST_SKIP() << "assertions are off in this build";
    EXPECT_NONFATAL_FAILURE (hitAnAssertion(), "JUCE Assertion failure in AssertionsFailTestsTest.cpp:");
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS (std::thread (hitAnAssertion).join(),
                                            "JUCE Assertion failure in AssertionsFailTestsTest.cpp:");
}

TEST (AssertionsFailTests, AnExpectedHitIsCountedInsteadAndOnlyInItsFile)
{
    if (! JUCE_ASSERTIONS_ENABLED)
        GTEST_SKIP() << "assertions are off in this build";
    {
        const AssertionsFailTests::Expected expected ("AssertionsFailTestsTest.cpp");
        std::thread (hitAnAssertion).join();
        hitAnAssertion();
        EXPECT_EQ (expected.hits(), 2);
    }
    EXPECT_NONFATAL_FAILURE (hitAnAssertion(), "JUCE Assertion failure");

    const AssertionsFailTests::Expected elsewhere ("SomeOtherFile.cpp");
    EXPECT_NONFATAL_FAILURE (hitAnAssertion(), "JUCE Assertion failure");
    EXPECT_EQ (elsewhere.hits(), 0);
}
} // namespace
