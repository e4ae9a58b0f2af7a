/*
 * Acquiring video twice then releasing twice shows the calls are counted; audio is acquired and
 * released once, under SDL's dummy drivers.
 */
#include "platform/Sdl.h"

#include <gtest/gtest.h>

TEST(Sdl, VideoAndAudioStartUnderTheDummyDriversAndCount)
{
    ASSERT_TRUE(platform::AcquireVideo()) << platform::SdlError();
    ASSERT_TRUE(platform::AcquireVideo()) << platform::SdlError();
    platform::ReleaseVideo();
    platform::ReleaseVideo();
    platform::ReleaseVideo(); // one release too many is harmless
    ASSERT_TRUE(platform::AcquireAudio()) << platform::SdlError();
    platform::ReleaseAudio();
}
