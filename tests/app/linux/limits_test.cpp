// The limits a start needs, and raising the soft limits to the hard ones.
#include "app/linux/limits.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <limits>

#include <sys/resource.h>

namespace {

// Stands for no limit: as the largest value it is never below a need, so a case can leave one
// limit out of play.
constexpr std::uint64_t None = std::numeric_limits<std::uint64_t>::max();

struct TLimits {
    const char* Name;
    std::uint64_t Descriptors;
    std::uint64_t AddressSpace;
    // Empty when both limits suffice.
    const char* Line;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const TLimits& c, std::ostream* os)
{
    *os << c.Name;
}

// Address space is given in bytes but reported in whole kB, rounded down: 163840 * 1024 - 1 bytes
// reads as 163839 kB.
const TLimits Cases[] = {
    {"NoLimits", None, None, ""},
    {"JustEnough", NeededDescriptors, NeededAddressSpace, ""},
    {"FiveDescriptors", 5, None, "only 5 open files are allowed (ulimit -n); it needs 32 to start"},
    {"OneDescriptorShort",
        NeededDescriptors - 1,
        None,
        "only 31 open files are allowed (ulimit -n); it needs 32 to start"},
    {"LittleMemory",
        None,
        95000 << 10,
        "only 95000 kB of memory are allowed (ulimit -v); it needs 163840 kB to start"},
    {"OneByteShort",
        None,
        NeededAddressSpace - 1,
        "only 163839 kB of memory are allowed (ulimit -v); it needs 163840 kB to start"},
    {"BothShortDescriptorsFirst", 4, 1024, "only 4 open files are allowed (ulimit -n); it needs 32 to start"},
};

class Limits : public testing::TestWithParam<TLimits> {};

TEST_P(Limits, AreEnoughOrNamed)
{
    const TLimits& c = GetParam();
    EXPECT_EQ(LimitShortfall(c.Descriptors, c.AddressSpace), c.Line);
}

INSTANTIATE_TEST_SUITE_P(Starts, Limits, testing::ValuesIn(Cases), CaseName<TLimits>);

TEST(Limits, SoftOnesAreRaisedToTheHardOnes)
{
    rlimit files{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
    // The hard limit must be above 64, or raising the soft one would change nothing.
    ASSERT_GT(files.rlim_max, 64U);
    // The hard limit stays as it was, since an unprivileged process could not raise it again.
    const rlimit lowered{64, files.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    EXPECT_EQ(RaiseLimits(), "");
    rlimit raised{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &raised), 0);
    EXPECT_EQ(raised.rlim_cur, files.rlim_max);
}

} // namespace
