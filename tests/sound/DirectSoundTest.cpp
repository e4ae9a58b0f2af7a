#include "SoundTestSupport.h"
#include "app/CWindow.h"
#include "sound/CSound.h"
#include "support/ThreadApp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace soundtest;

namespace {

std::string PcmFile(const std::string& name)
{
    const std::string path = WorkDir() + "/device/" + name;
    WriteBytes(path, PcmWave(1, 22050, 16, audiotest::Tone16(1000, 22050, 2205, 1, 8000)));
    return Kit(path);
}

// The messages an application window gets when it is switched to and away.
void Activate(ThreadApp& app, bool active)
{
    CWindow* window = app.App().GetMyWindow();
    window->GetHookList()->Dispatch(window->GetHWnd(), WM_ACTIVATEAPP, active ? 1 : 0, 0, nullptr);
}

} // namespace

// The first user creates the device and the last deletes it, whichever
// threads they come and go on.
TEST_F(SoundTest, DeviceCreatedOnceAndDeletedOnceByTwoThreads)
{
    const int created = CDirectSound::GetCreatedCount();
    const int deleted = CDirectSound::GetDeletedCount();
    std::atomic<int> step{0};
    auto waitFor = [&](int n) {
        while (step.load() != n)
            std::this_thread::yield();
    };
    CDirectSound* seen[2] = {nullptr, nullptr};
    std::thread a([&] {
        seen[0] = CDirectSound::AddRef(); // creates
        step = 1;
        waitFor(2);
        CDirectSound::DelRef(); // the other thread still uses it
        step = 3;
    });
    std::thread b([&] {
        waitFor(1);
        seen[1] = CDirectSound::AddRef(); // shares
        step = 2;
        waitFor(3);
        EXPECT_EQ(CDirectSound::GetShared(), seen[1]);
        CDirectSound::DelRef(); // deletes
    });
    a.join();
    b.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_NE(seen[0], nullptr);
    EXPECT_EQ(CDirectSound::GetCreatedCount(), created + 1);
    EXPECT_EQ(CDirectSound::GetDeletedCount(), deleted + 1);
    EXPECT_EQ(CDirectSound::GetShared(), nullptr);

    // Many comings and goings on two threads while a third user holds the
    // device: nothing is created or deleted meanwhile.
    CSound holder;
    std::thread c([] {
        for (int i = 0; i < 2000; ++i) {
            CDirectSound::AddRef();
            CDirectSound::DelRef();
        }
    });
    std::thread d([] {
        for (int i = 0; i < 2000; ++i) {
            CDirectSound::AddRef();
            CDirectSound::DelRef();
        }
    });
    c.join();
    d.join();
    EXPECT_EQ(CDirectSound::GetCreatedCount(), created + 2);
    EXPECT_EQ(CDirectSound::GetDeletedCount(), deleted + 1);
    EXPECT_EQ(CDirectSound::GetUserCount(), 1);
}

TEST_F(SoundTest, TwoSoundsShareTheDevice)
{
    const int created = CDirectSound::GetCreatedCount();
    const int deleted = CDirectSound::GetDeletedCount();
    auto* first = new CSound();
    auto* second = new CSound();
    EXPECT_EQ(CDirectSound::GetUserCount(), 2);
    delete first;
    EXPECT_EQ(CDirectSound::GetDeletedCount(), deleted);
    delete second;
    EXPECT_EQ(CDirectSound::GetCreatedCount(), created + 1);
    EXPECT_EQ(CDirectSound::GetDeletedCount(), deleted + 1);
}

// Without sound hardware the device exists without a sound object, is not
// hooked to the window, and no sound loads.
TEST_F(SoundTest, NoSoundHardware)
{
    platform::SetOutputMode(platform::OutputMode::Missing);
    ThreadApp app;
    const int hooks = app.App().GetMyWindow()->GetHookList()->GetCount();
    const std::string name = PcmFile("a.wav");
    LogCapture log("no-hardware");
    CSound sound;
    ASSERT_NE(CDirectSound::GetShared(), nullptr);
    EXPECT_EQ(CDirectSound::GetShared()->GetDirectSound(), nullptr);
    EXPECT_EQ(app.App().GetMyWindow()->GetHookList()->GetCount(), hooks);
    EXPECT_EQ(sound.Load(name), 1);
    EXPECT_EQ(sound.Play(), 1);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"CDirectSound objectの作成に失敗"});
}

// A device that exists but cannot start: buffers cannot be made on it, so
// loads fail at buffer creation with their own line.
TEST_F(SoundTest, DeviceThatCannotStart)
{
    platform::SetOutputMode(platform::OutputMode::Device);
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    const std::string savedDriver = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        ThreadApp app;
        const int hooks = app.App().GetMyWindow()->GetHookList()->GetCount();
        const std::string name = PcmFile("b.wav");
        LogCapture log("cannot-start");
        CSound sound;
        ASSERT_NE(CDirectSound::GetShared()->GetDirectSound(), nullptr);
        EXPECT_FALSE(CDirectSound::GetShared()->GetDirectSound()->IsInitialized());
        EXPECT_EQ(app.App().GetMyWindow()->GetHookList()->GetCount(), hooks);
        EXPECT_EQ(sound.Load(name), 7);
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{"CDirectSound::Initializeに失敗",
                                                         "CSound::LoadのCreateSoundBuffer()で失敗！"}));
    }
    if (saved) {
        setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

// The device listens to the application window: activation restores lost
// buffers of loaded sounds; deactivation does nothing.
TEST_F(SoundTest, ActivationRestoresLostBuffers)
{
    ThreadApp app;
    const int hooks = app.App().GetMyWindow()->GetHookList()->GetCount();
    const std::string lostName = PcmFile("lost.wav");
    const std::string keptName = PcmFile("kept.wav");
    CSound lost, kept, twin, unloaded;
    EXPECT_EQ(app.App().GetMyWindow()->GetHookList()->GetCount(), hooks + 1);
    ASSERT_EQ(lost.Load(lostName), 0);
    ASSERT_EQ(twin.Load(lostName), 0); // shares the samples of `lost`
    ASSERT_EQ(kept.Load(keptName), 0);
    platform::SoundBuffer* keptBuffer = kept.GetBuffer();
    lost.GetBuffer()->SetLost();
    twin.GetBuffer()->SetLost();

    Activate(app, false);
    EXPECT_TRUE(lost.GetBuffer()->Status() & platform::kStatusLost);
    EXPECT_TRUE(twin.GetBuffer()->Status() & platform::kStatusLost);

    Activate(app, true);
    for (CSound* s : {&lost, &twin}) {
        ASSERT_NE(s->GetBuffer(), nullptr);
        EXPECT_FALSE(s->GetBuffer()->Status() & platform::kStatusLost);
        EXPECT_EQ(s->GetFileName(), lostName);
        EXPECT_EQ(s->GetLength(), 100);
    }
    EXPECT_EQ(kept.GetBuffer(), keptBuffer);
    EXPECT_EQ(unloaded.GetBuffer(), nullptr);
    EXPECT_TRUE(unloaded.GetFileName().empty());

    // The restored samples play.
    ASSERT_EQ(twin.Play(), 0);
    const auto out = Render(4410);
    EXPECT_NEAR(audiotest::MeasurePitch(out, 2, 0, 44100), 1000.0, 1.0);
}

// When the last user goes, every sound has given up its buffer already; a
// device closing releases all sounds.
TEST_F(SoundTest, ClosingTheDeviceReleasesEverySound)
{
    const std::string name = PcmFile("c.wav");
    CSound a, b;
    ASSERT_EQ(a.Load(name), 0);
    ASSERT_EQ(b.Load(name), 0);
    ASSERT_EQ(a.Play(), 0);
    EXPECT_EQ(CDirectSound::GetShared()->Close(), 0);
    EXPECT_EQ(a.GetBuffer(), nullptr);
    EXPECT_EQ(b.GetBuffer(), nullptr);
    EXPECT_TRUE(a.GetFileName().empty());
    EXPECT_EQ(CDirectSound::GetShared()->GetDirectSound(), nullptr);
    EXPECT_EQ(a.Load(name), 1);
    EXPECT_EQ(CDirectSound::GetShared()->Init(), 0);
    EXPECT_EQ(a.Load(name), 0);
}
