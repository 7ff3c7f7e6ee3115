// Names the cases of a table of test cases after their Name field.
#pragma once

#include <gtest/gtest.h>

#include <string>

template <class Case> std::string CaseName(const testing::TestParamInfo<Case>& param)
{
    return param.param.Name;
}
