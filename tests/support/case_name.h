// Names the cases of a table of test cases after their Name field, in words. Discover such
// tests with NO_PRETTY_VALUES, or ctest's names end in gtest's print of the whole case.
#pragma once

#include <gtest/gtest.h>

#include <string>

template <class Case> std::string CaseName(const testing::TestParamInfo<Case>& param)
{
    return param.param.Name;
}
