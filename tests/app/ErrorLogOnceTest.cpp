// Lines logged once in a session: repeated messages are dropped, different
// ones are not, and a new sink (a new test's capture) starts a new session.
#include "log/ErrorLogOnce.h"

#include "fakes/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ErrorLogOnce, EachMessageIsWrittenOnceUntilTheSinkChanges)
{
    {
        LogCapture log;
        EXPECT_EQ(ErrOutOnce("%s を開けない", "a.wav"), 0);
        EXPECT_EQ(ErrOutOnce("%s を開けない", "a.wav"), 2);
        EXPECT_EQ(ErrOutOnce("%s を開けない", "b.wav"), 0);
        Err.Out("%s を開けない", "a.wav"); // the plain log is never held back
        EXPECT_EQ(ErrOutOnce("%s を開けない", "a.wav"), 2);
        EXPECT_EQ(log.Lines(),
                  (std::vector<std::string>{"a.wav を開けない", "b.wav を開けない", "a.wav を開けない"}));
    }
    LogCapture next;
    EXPECT_EQ(ErrOutOnce("%s を開けない", "a.wav"), 0);
    ErrForgetOnce();
    EXPECT_EQ(ErrOutOnce("%s を開けない", "a.wav"), 0);
    EXPECT_EQ(next.Lines(), (std::vector<std::string>{"a.wav を開けない", "a.wav を開けない"}));
}

} // namespace
