// For EXPECT_TRUE in the GoogleTest programs: bytes that are the same, or
// where they part (the first differing byte and a line diff), so that a
// failed comparison points at its offset. A header of its own: the fuzzers
// link the support library without GoogleTest.
#pragma once

#include "support/differences.h"

#include <gtest/gtest.h>

#include <string>

inline testing::AssertionResult same_bytes(const std::string& expected, const std::string& actual)
{
    if (expected == actual)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << first_byte_difference(expected, actual)
                                       << unified_line_diff(expected, actual);
}
