// Two processes of the program: a second start of the same executable ends at
// once with 0 while the first runs; a copy in another folder runs on its own.
#include "app/CSingleApp.h"

#include "platform/Clock.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

bool Exists(const std::string& path)
{
    return std::ifstream(path).good();
}

// Waits up to 30 s for a condition, looking every 50 ms.
template <class F> bool WaitFor(F ready)
{
    for (int i = 0; i < 600; ++i) {
        if (ready()) return true;
        platform::SleepMs(50);
    }
    return false;
}

// Starts dir/dorvenka in the background; its pid and, when it ends, its exit
// status go to dir/<tag>.pid and dir/<tag>.rc.
void Launch(const std::string& dir, const std::string& tag)
{
    const std::string command = "cd '" + dir + "' && rm -f " + tag + ".pid " + tag + ".rc && ( ./dorvenka >" +
                                tag + ".log 2>&1 & echo $! >" + tag + ".pid; wait $!; echo $? >" + tag +
                                ".rc ) >/dev/null 2>&1 &";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

class Processes
{
  public:
    ~Processes()
    {
        for (const std::string& pidFile : m_pidFiles) {
            const std::string pid = ReadFile(pidFile);
            if (!pid.empty()) std::system(("kill -KILL " + pid + " 2>/dev/null").c_str());
        }
    }
    void Track(const std::string& pidFile) { m_pidFiles.push_back(pidFile); }
    static void Terminate(const std::string& pidFile)
    {
        std::system(("kill -TERM " + ReadFile(pidFile) + " 2>/dev/null").c_str());
    }

  private:
    std::vector<std::string> m_pidFiles;
};

} // namespace

TEST(SingleInstance, MutexNameReplacesEverySlashAndBackslash)
{
    EXPECT_EQ(CSingleApp::MutexNameOf("C:\\Games\\Trial\\game.exe"), "C:+Games+Trial+game.exe");
    EXPECT_EQ(CSingleApp::MutexNameOf("/opt/games/trial/dorvenka"), "+opt+games+trial+dorvenka");
}

TEST(SingleInstance, ASecondStartEndsAtOnceACopyElsewhereRuns)
{
    const std::string root = BuildPath("single-instance");
    const std::string dirA = root + "/a", dirB = root + "/b";
    const std::string program = BuildPath("dorvenka");
    ASSERT_TRUE(Exists(program));
    ASSERT_EQ(std::system(("rm -rf '" + root + "' && mkdir -p '" + dirA + "' '" + dirB + "' && cp '" +
                           program + "' '" + dirA + "/' && cp '" + program + "' '" + dirB + "/'")
                              .c_str()),
              0);
    // The game ends at once without its mouse pointer picture; with it, a copy
    // runs (with a black window) until it is closed.
    for (const std::string& dir : {dirA, dirB}) {
        ASSERT_EQ(std::system(("mkdir -p '" + dir + "/data/images' && cp '" +
                               FixturePath("images/bgr24.bmp") + "' '" + dir + "/data/images/pointer.bmp'")
                                  .c_str()),
                  0);
    }
    const std::string pathA = dirA + "/dorvenka", pathB = dirB + "/dorvenka";
    Processes processes;
    processes.Track(dirA + "/first.pid");
    processes.Track(dirA + "/second.pid");
    processes.Track(dirB + "/first.pid");

    // No copy runs yet: nobody answers.
    EXPECT_EQ(ActivateProcessWindow(pathA), 1);

    Launch(dirA, "first");
    // Running with its window: it answers the request to come to the front.
    ASSERT_TRUE(WaitFor([&] { return ActivateProcessWindow(pathA) == 0; })) << ReadFile(dirA + "/first.log");

    Launch(dirA, "second");
    ASSERT_TRUE(WaitFor([&] { return Exists(dirA + "/second.rc"); }));
    EXPECT_EQ(ReadFile(dirA + "/second.rc"), "0") << ReadFile(dirA + "/second.log");
    EXPECT_FALSE(Exists(dirA + "/first.rc")) << "the first copy is still running";

    Launch(dirB, "first");
    ASSERT_TRUE(WaitFor([&] { return ActivateProcessWindow(pathB) == 0; })) << ReadFile(dirB + "/first.log");
    EXPECT_FALSE(Exists(dirB + "/first.rc"));

    // SIGTERM reaches each program as a close of its window: both end with 0.
    Processes::Terminate(dirA + "/first.pid");
    Processes::Terminate(dirB + "/first.pid");
    ASSERT_TRUE(WaitFor([&] { return Exists(dirA + "/first.rc") && Exists(dirB + "/first.rc"); }));
    EXPECT_EQ(ReadFile(dirA + "/first.rc"), "0") << ReadFile(dirA + "/first.log");
    EXPECT_EQ(ReadFile(dirB + "/first.rc"), "0") << ReadFile(dirB + "/first.log");
    EXPECT_EQ(ActivateProcessWindow(pathA), 1);
}
