// The snapshot of the command line and the environment.
#include "app/session/tsession.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <unistd.h>

namespace {

TEST(Session, ReadsTheLineAfterTheProgramAndTheEnvironmentAsGetenvDoes)
{
    const char* argv[] = {"quindle", "-display", ""};
    // The first of two entries for a name wins, so A is "1", and a value starts after the first
    // equals sign, so B is "x=y". An entry without one reads as empty, like a name that is absent.
    const char* environment[] = {"A=1", "B=x=y", "A=2", "NOEQUALS", "E=", nullptr};
    const TSession session(3, argv, environment);
    EXPECT_EQ(session.Arguments(), (std::vector<std::string>{"-display", ""}));
    EXPECT_EQ(session.Env("A"), "1");
    EXPECT_EQ(session.Env("B"), "x=y");
    EXPECT_EQ(session.Env("E"), "");
    EXPECT_EQ(session.Env("NOEQUALS"), "");
    EXPECT_EQ(session.Env("C"), "");
}

TEST(Session, IsACopy)
{
    setenv("QUINDLE_SESSION_TEST", "before", 1);
    const char* argv[] = {"quindle"};
    const TSession session(1, argv, environ);
    // Changed after the session was made: a session that looked into the live environment would
    // answer "after".
    setenv("QUINDLE_SESSION_TEST", "after", 1);
    EXPECT_EQ(session.Env("QUINDLE_SESSION_TEST"), "before");
}

} // namespace
