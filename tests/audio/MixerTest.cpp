/*
 * Drives the software mixer. MakeBuffer creates a buffer through CreateBuffer and fills it with
 * one whole-buffer Lock, copy and Unlock; Play starts it; RenderFrames pulls interleaved 16-bit
 * stereo output from Mixer::Render in chunks. The tests then measure the output (pitch, level,
 * exact samples) or query the buffer (cursors, status, notification counts). This covers
 * resampling, volume and pan in hundredths of a decibel, cursor arithmetic, lock regions, accepted
 * formats, shared duplicates, lost buffers, injected faults, line volumes, clipping and rendering
 * on a second thread. Each test builds its own Mixer.
 */
#include "AudioTestUtil.h"
#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

using namespace platform;
using audiotest::MeasurePitch;
using audiotest::Rms;

namespace {

// Every control flag, so the helper's buffers accept frequency, pan, volume and notification
// calls; tests that expect ControlUnavailable pass narrower caps.
constexpr DWORD kAllCaps =
    kBufferCtrlFrequency | kBufferCtrlPan | kBufferCtrlVolume | kBufferCtrlPositionNotify;

// Returns null, with a failed expectation already recorded, when creation fails. A
// kLockEntireBuffer lock from offset 0 gives one region covering the whole buffer, so copying
// firstBytes writes all of `bytes`.
std::shared_ptr<SoundBuffer> MakeBuffer(Mixer& mixer, const WaveFormat& format,
                                        const std::vector<BYTE>& bytes, DWORD caps = kAllCaps)
{
    BufferDesc desc;
    desc.bytes = static_cast<DWORD>(bytes.size());
    desc.caps = caps;
    desc.format = format;
    std::shared_ptr<SoundBuffer> buffer;
    EXPECT_EQ(mixer.CreateBuffer(desc, &buffer), AudioResult::Ok);
    if (!buffer) return nullptr;
    LockRegion r;
    EXPECT_EQ(buffer->Lock(0, 0, kLockEntireBuffer, &r), AudioResult::Ok);
    std::memcpy(r.first, bytes.data(), r.firstBytes);
    EXPECT_EQ(buffer->Unlock(r), AudioResult::Ok);
    return buffer;
}

// Output holds two int16 per frame. Render is called with at most `chunk` frames at a time, and
// min shortens the last call: 1500 frames at 700 become calls of 700, 700 and 100. Tests vary
// chunk to show that results do not depend on where rendering is cut.
std::vector<std::int16_t> RenderFrames(Mixer& mixer, std::size_t frames, std::size_t chunk = 1024)
{
    std::vector<std::int16_t> out(frames * 2);
    for (std::size_t at = 0; at < frames; at += chunk)
        mixer.Render(out.data() + at * 2, std::min(chunk, frames - at));
    return out;
}

// Bytes of 16-bit samples counting up from `start`.
std::vector<BYTE> Ramp16(std::size_t samples, int start = 1)
{
    // Sample i holds start + i, so an output value names the source sample it came from;
    // Ramp16(1000) runs from 1 to 1000.
    std::vector<BYTE> v(samples * 2);
    for (std::size_t i = 0; i < samples; ++i) {
        const auto s = static_cast<std::int16_t>(start + static_cast<int>(i));
        std::memcpy(&v[i * 2], &s, 2);
    }
    return v;
}

} // namespace

// A 1 kHz tone recorded at 22,050 Hz keeps its pitch and level at both usual output rates.
TEST(Mixer, ToneKeepsItsPitchAtEachOutputRate)
{
    struct Case
    {
        DWORD outputRate;
        WORD channels;
        WORD bits;
    } cases[] = {{44100, 1, 16}, {48000, 1, 16}, {44100, 2, 16}, {48000, 2, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.outputRate << " Hz, " << c.channels << " ch, " << c.bits << " bit");
        Mixer mixer(c.outputRate);
        // 22050 frames at 22050 Hz is one second of source, looped while one second of output is
        // rendered.
        const std::size_t frames = 22050;
        std::vector<BYTE> bytes = audiotest::Tone16(1000, 22050, frames, c.channels, 16000);
        if (c.bits == 8) {
            std::vector<BYTE> b8(frames * c.channels);
            for (std::size_t i = 0; i < b8.size(); ++i) {
                std::int16_t s;
                std::memcpy(&s, &bytes[i * 2], 2);
                // Signed 16-bit to unsigned 8-bit: keep the high byte and add 128, so 16000 >> 8 =
                // 62 becomes 190 and 0 becomes 128.
                b8[i] = static_cast<BYTE>((s >> 8) + 128);
            }
            bytes = b8;
        }
        auto buffer = MakeBuffer(mixer, MakePcmFormat(c.channels, 22050, c.bits), bytes);
        ASSERT_TRUE(buffer);
        ASSERT_EQ(buffer->Play(true), AudioResult::Ok);
        auto out = RenderFrames(mixer, c.outputRate); // one second
        // Both output channels are checked, even for mono, which must reach left and right alike.
        // A sine of amplitude 16000 has an RMS of 16000 / sqrt(2), about 11314, so the ratio shows
        // that resampling keeps the level within 2%.
        for (int ch = 0; ch < 2; ++ch) {
            EXPECT_NEAR(MeasurePitch(out, 2, ch, c.outputRate), 1000.0, 0.5);
            EXPECT_NEAR(Rms(out, 2, ch) / (16000 / std::sqrt(2.0)), 1.0, 0.02);
        }
    }
}

// At the output rate with full gain, samples pass through unchanged; 8-bit
// samples become (u - 128) * 256.
TEST(Mixer, SamplesAtTheOutputRatePassThroughExactly)
{
    Mixer mixer(44100);
    // A fixed seed gives the same random bytes every run; random words expose any rounding or byte
    // swap.
    std::mt19937 rng(7);
    std::vector<BYTE> stereo16(4000 * 4);
    for (auto& b : stereo16)
        b = static_cast<BYTE>(rng());
    auto a = MakeBuffer(mixer, MakePcmFormat(2, 44100, 16), stereo16);
    a->Play(false);
    // 333 does not divide 4000, so the checked output also spans cuts in mid-buffer. Comparing the
    // output's bytes directly with the source bytes works because both are interleaved stereo
    // int16.
    auto out = RenderFrames(mixer, 4000, 333);
    EXPECT_EQ(0, std::memcmp(out.data(), stereo16.data(), stereo16.size()));
    // Dropping the first buffer leaves only the 8-bit one in the next renders.
    a.reset();

    std::vector<BYTE> mono8 = {0x00, 0x80, 0xFF, 0x81, 0x7F};
    auto b = MakeBuffer(mixer, MakePcmFormat(1, 44100, 8), mono8);
    b->Play(false);
    out = RenderFrames(mixer, 5);
    // A mono buffer writes the same converted value to both sides, so both are checked against one
    // table.
    const std::int16_t expected[] = {-32768, 0, 32512, 256, -256};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(out[2 * i], expected[i]) << i;
        EXPECT_EQ(out[2 * i + 1], expected[i]) << i;
    }
}

// Volume in hundredths of a decibel: gain 10^(v/2000); -10000 gives exact zeros.
TEST(Mixer, VolumeGainsInHundredthsOfADecibel)
{
    struct Case
    {
        LONG volume;
        double gain;
    } cases[] = {{0, 1.0}, {-300, 0.707946}, {-600, 0.501187}, {-2000, 0.1}, {-6000, 0.001}};
    // 441 Hz at 44100 Hz is exactly 100 samples per cycle, so one second holds 441 whole cycles
    // and no partial cycle skews the RMS.
    const auto tone = audiotest::Tone16(441, 44100, 44100, 1, 30000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        Mixer mixer(44100);
        auto buffer = MakeBuffer(mixer, MakePcmFormat(1, 44100, 16), tone);
        ASSERT_EQ(buffer->SetVolume(c.volume), AudioResult::Ok);
        // Starts at 1, a volume no case sets, so a GetVolume that wrote nothing would fail the
        // check.
        LONG back = 1;
        ASSERT_EQ(buffer->GetVolume(&back), AudioResult::Ok);
        EXPECT_EQ(back, c.volume);
        buffer->Play(true);
        auto out = RenderFrames(mixer, 44100);
        const double ratio = Rms(out, 2, 0) / (30000 / std::sqrt(2.0));
        // At -6000 the RMS is only about 21, where rounding each sample to an integer moves the
        // ratio noticeably; hence the 15% tolerance.
        EXPECT_NEAR(ratio / c.gain, 1.0, c.volume <= -6000 ? 0.15 : 0.01);
    }
    Mixer mixer(44100);
    auto buffer = MakeBuffer(mixer, MakePcmFormat(1, 44100, 16), tone);
    // -10000 is the floor and must give exact zeros rather than a tiny gain; -10001 and any
    // positive volume are rejected.
    ASSERT_EQ(buffer->SetVolume(-10000), AudioResult::Ok);
    buffer->Play(true);
    auto out = RenderFrames(mixer, 44100);
    for (std::int16_t s : out)
        ASSERT_EQ(s, 0);
    EXPECT_EQ(buffer->SetVolume(-10001), AudioResult::InvalidParam);
    EXPECT_EQ(buffer->SetVolume(1), AudioResult::InvalidParam);
}

// A silenced buffer still plays: its cursor moves and it ends on time.
TEST(Mixer, SilencedBufferKeepsTime)
{
    Mixer mixer(44100);
    // 22050 stereo frames at 22050 Hz is one second of source played as a one-shot.
    auto buffer = MakeBuffer(mixer, MakePcmFormat(2, 22050, 16), std::vector<BYTE>(22050 * 4));
    buffer->SetVolume(kVolumeSilent);
    buffer->Play(false);
    RenderFrames(mixer, 44100 / 2);
    DWORD play = 0;
    buffer->GetCurrentPosition(&play, nullptr);
    // Half a second of output at 44100 Hz consumes 11025 source frames, which is 44100 bytes; the
    // second half reaches the end, and the buffer stops.
    EXPECT_EQ(play, 22050u / 2 * 4);
    EXPECT_TRUE(buffer->Status() & kStatusPlaying);
    RenderFrames(mixer, 44100 / 2);
    EXPECT_FALSE(buffer->Status() & kStatusPlaying);
}

// Pan uses the decibel scale of volume on one side only: 600 lowers the left to 0.501187 and -600
// the right, and ±10000 silences the opposite side entirely.
TEST(Mixer, PanLowersOneSide)
{
    const auto tone = audiotest::Tone16(441, 44100, 44100, 1, 30000);
    struct Case
    {
        LONG pan;
        double left;
        double right;
    } cases[] = {{0, 1, 1}, {600, 0.501187, 1}, {-600, 1, 0.501187}, {10000, 0, 1}, {-10000, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pan);
        Mixer mixer(44100);
        auto buffer = MakeBuffer(mixer, MakePcmFormat(1, 44100, 16), tone);
        ASSERT_EQ(buffer->SetPan(c.pan), AudioResult::Ok);
        buffer->Play(true);
        auto out = RenderFrames(mixer, 44100);
        const double full = 30000 / std::sqrt(2.0);
        EXPECT_NEAR(Rms(out, 2, 0) / full, c.left, 0.01);
        EXPECT_NEAR(Rms(out, 2, 1) / full, c.right, 0.01);
    }
}

// A one-shot buffer stops after its last frame: silence follows, the play
// cursor rests at the size, and playing it again starts over.
TEST(Mixer, OneShotStopsAtItsEnd)
{
    // 1000 mono frames make 2000 bytes; 700-frame chunks put the end inside the second Render
    // call.
    Mixer mixer(44100);
    const auto data = Ramp16(1000);
    auto buffer = MakeBuffer(mixer, MakePcmFormat(1, 44100, 16), data);
    int stops = 0;
    ASSERT_EQ(buffer->SetNotifications({{kNotifyOnStop, [&] { ++stops; }}}), AudioResult::Ok);
    buffer->Play(false);
    auto out = RenderFrames(mixer, 1500, 700);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(out[2 * i], 1 + i) << i;
    for (int i = 1000; i < 1500; ++i)
        ASSERT_EQ(out[2 * i], 0) << i;
    // After the end the status is 0, neither playing nor looping. Both cursors rest at 2000, the
    // size, rather than wrapping to 0, and the stop notification has run exactly once.
    EXPECT_EQ(buffer->Status(), 0u);
    DWORD play = 1, write = 1;
    buffer->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 2000u);
    EXPECT_EQ(write, 2000u);
    EXPECT_EQ(stops, 1);
    // Playing a finished one-shot restarts it from byte 0, so the first output sample is the
    // ramp's first value again.
    buffer->Play(false);
    out = RenderFrames(mixer, 10);
    EXPECT_EQ(out[0], 1);
}

// A looping buffer wraps without a gap: the output is the data repeated.
TEST(Mixer, LoopingBufferWraps)
{
    // Chunk 5000 exceeds the 2500 rendered frames, so a single Render covers two and a half passes
    // and must wrap twice within one call.
    for (std::size_t chunk : {1u, 7u, 1024u, 5000u}) {
        SCOPED_TRACE(chunk);
        Mixer mixer(44100);
        const auto data = Ramp16(2 * 1000); // 1000 stereo frames
        auto buffer = MakeBuffer(mixer, MakePcmFormat(2, 44100, 16), data);
        buffer->Play(true);
        auto out = RenderFrames(mixer, 2500, chunk);
        for (std::size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], 1 + static_cast<int>(i % 2000)) << i;
        EXPECT_EQ(buffer->Status(), kStatusPlaying | kStatusLooping);
        DWORD play = 0;
        buffer->GetCurrentPosition(&play, nullptr);
        // 2500 frames into a 1000-frame loop leave the play cursor at frame 500, which is byte
        // 2000.
        EXPECT_EQ(play, 500u * 4);
    }
}

// Each notification runs once every time the play cursor passes its offset,
// however the rendering is cut; the stop notification once per stop.
TEST(Mixer, NotificationsFireOncePerCrossing)
{
    for (std::size_t chunk : {1u, 7u, 1024u, 3000u, 9000u}) {
        SCOPED_TRACE(chunk);
        Mixer mixer(44100);
        const DWORD size = 4 * 1000; // 1000 frames of 16-bit stereo
        auto buffer = MakeBuffer(mixer, MakePcmFormat(2, 44100, 16), std::vector<BYTE>(size));
        // Four blocks, as a streaming player sets them, and the stop.
        const DWORD offsets[] = {size / 4, size / 2, 3 * size / 4, size - 1, kNotifyOnStop};
        // The offsets are bytes 1000, 2000, 3000 and 3999, all inside the 4000-byte buffer;
        // counts[i] tallies the entry at offsets[i].
        std::vector<int> counts(5, 0);
        std::vector<NotifyPosition> positions;
        for (int i = 0; i < 5; ++i)
            positions.push_back({offsets[i], [&counts, i] { ++counts[i]; }});
        ASSERT_EQ(buffer->SetNotifications(positions), AudioResult::Ok);
        buffer->Play(true);
        // A looping buffer never stops on its own, so two passes fire each offset twice and the
        // stop entry not at all.
        RenderFrames(mixer, 2000, chunk); // exactly two passes
        EXPECT_EQ(counts, (std::vector<int>{2, 2, 2, 2, 0}));
        // Frames 0 to 250 of the third pass include byte 1000 but stop well short of byte 2000, so
        // only the first counter moves.
        RenderFrames(mixer, 251, chunk); // passes frame 250 (byte 1000) once more
        EXPECT_EQ(counts, (std::vector<int>{3, 2, 2, 2, 0}));
        buffer->Stop();
        // Stopping a buffer that is already stopped must not run the stop notification again.
        buffer->Stop();
        EXPECT_EQ(counts[4], 1);
    }
}

// A buffer shorter than one mixing period is passed several times in one Render.
TEST(Mixer, NotificationsCountEveryPassWithinOnePeriod)
{
    Mixer mixer(44100);
    // 200 bytes of mono 16-bit audio are 100 frames; offset 120 is frame 60.
    auto buffer = MakeBuffer(mixer, MakePcmFormat(1, 44100, 16), std::vector<BYTE>(200)); // 100 frames
    int count = 0;
    ASSERT_EQ(buffer->SetNotifications({{120, [&] { ++count; }}}), AudioResult::Ok);
    buffer->Play(true);
    // At the buffer's own rate, 1000 output frames in one Render are ten passes, each crossing
    // frame 60 once.
    RenderFrames(mixer, 1000, 1000);
    EXPECT_EQ(count, 10);
    buffer->SetFrequency(22050); // half speed: 500 frames more pass it 5 times
    RenderFrames(mixer, 1000, 1000);
    EXPECT_EQ(count, 15);
}

TEST(Mixer, NotificationsOnlyWhileStoppedAndInsideTheBuffer)
{
    Mixer mixer(44100);
    auto buffer = MakeBuffer(mixer, MakePcmFormat(1, 44100, 16), std::vector<BYTE>(200));
    // Offset 200 equals the size, one past the last byte, and is rejected.
    EXPECT_EQ(buffer->SetNotifications({{200, [] {}}}), AudioResult::InvalidParam);
    buffer->Play(true);
    // Notifications can only be changed while the buffer is stopped.
    EXPECT_EQ(buffer->SetNotifications({{0, [] {}}}), AudioResult::InvalidCall);
    buffer->Stop();
    int old = 0, now = 0;
    ASSERT_EQ(buffer->SetNotifications({{0, [&] { ++old; }}}), AudioResult::Ok);
    // A second call replaces the first set, so only `now` counts.
    ASSERT_EQ(buffer->SetNotifications({{0, [&] { ++now; }}}), AudioResult::Ok);
    buffer->Play(false);
    RenderFrames(mixer, 10);
    EXPECT_EQ(old, 0);
    EXPECT_EQ(now, 1);
    // Without kBufferCtrlPositionNotify in its caps, a buffer refuses notifications entirely.
    auto plain = MakeBuffer(mixer, MakePcmFormat(1, 44100, 16), std::vector<BYTE>(200), kBufferCtrlVolume);
    EXPECT_EQ(plain->SetNotifications({{0, [] {}}}), AudioResult::ControlUnavailable);
}

// Frequency 0 restores the format's rate; 100..100,000 Hz are accepted.
TEST(Mixer, FrequencyLimits)
{
    Mixer mixer(44100);
    auto buffer = MakeBuffer(mixer, MakePcmFormat(1, 22050, 16), std::vector<BYTE>(200));
    struct Case
    {
        DWORD hz;
        AudioResult result;
        DWORD reported;
    } cases[] = {{0, AudioResult::Ok, 22050},
                 {99, AudioResult::InvalidParam, 22050},
                 {100, AudioResult::Ok, 100},
                 {100000, AudioResult::Ok, 100000},
                 {100001, AudioResult::InvalidParam, 100000},
                 {0, AudioResult::Ok, 22050}};
    // The rows run in order on one buffer, and each reported rate depends on the rows before it. A
    // rejected rate keeps the previous one, so 99 after 0 reports 22050, and 100001 after 100000
    // reports 100000.
    for (const Case& c : cases) {
        EXPECT_EQ(buffer->SetFrequency(c.hz), c.result) << c.hz;
        DWORD hz = 0;
        EXPECT_EQ(buffer->GetFrequency(&hz), AudioResult::Ok);
        EXPECT_EQ(hz, c.reported) << c.hz;
    }
    auto fixed = MakeBuffer(mixer, MakePcmFormat(1, 22050, 16), std::vector<BYTE>(200), kBufferCtrlVolume);
    // The caps chosen at creation decide which controls exist: setting the rate the buffer already
    // has, or a centre pan, still fails without the matching flag.
    EXPECT_EQ(fixed->SetFrequency(22050), AudioResult::ControlUnavailable);
    EXPECT_EQ(fixed->SetPan(0), AudioResult::ControlUnavailable);
    auto mute = MakeBuffer(mixer, MakePcmFormat(1, 22050, 16), std::vector<BYTE>(200), kBufferCtrlFrequency);
    EXPECT_EQ(mute->SetVolume(0), AudioResult::ControlUnavailable);
}

// A playback frequency changes the pitch (and the cursor speed) accordingly.
TEST(Mixer, FrequencyChangesPitch)
{
    Mixer mixer(48000);
    auto buffer =
        MakeBuffer(mixer, MakePcmFormat(1, 22050, 16), audiotest::Tone16(1000, 22050, 22050, 1, 16000));
    // 33075 is 1.5 times the recorded 22050 Hz, so the 1 kHz tone must sound at 1500 Hz.
    ASSERT_EQ(buffer->SetFrequency(33075), AudioResult::Ok);
    buffer->Play(true);
    auto out = RenderFrames(mixer, 48000);
    EXPECT_NEAR(MeasurePitch(out, 2, 0, 48000), 1500.0, 0.75);
}

// Cursors stay exact over minutes of playing: the play cursor is where the
// exact rational position says, block-aligned.
TEST(Mixer, CursorsStayExactOverMinutes)
{
    for (DWORD outputRate : {44100u, 48000u}) {
        SCOPED_TRACE(outputRate);
        // The second argument is the mixing period in frames, as the write-lead arithmetic below
        // uses it.
        Mixer mixer(outputRate, 4096);
        // 308703 frames. 200 seconds of source move 8,820,000 frames, which wrap 28 times and
        // leave 176,316, so the play cursor must read 705,264 bytes.
        const DWORD frames = 44100 * 7 + 3; // a buffer length prime to both rates
        BufferDesc desc{frames * 4, kAllCaps, MakePcmFormat(2, 44100, 16)};
        std::shared_ptr<SoundBuffer> buffer;
        ASSERT_EQ(mixer.CreateBuffer(desc, &buffer), AudioResult::Ok);
        // Silent, because only the cursors are checked; the rendered samples are ignored.
        buffer->SetVolume(kVolumeSilent);
        buffer->Play(true);
        std::vector<std::int16_t> out(4096 * 2);
        const std::uint64_t seconds = 200;
        for (std::uint64_t done = 0; done < seconds * outputRate; done += 4096)
            mixer.Render(out.data(), std::min<std::uint64_t>(4096, seconds * outputRate - done));
        DWORD play = 0, write = 0;
        buffer->GetCurrentPosition(&play, &write);
        EXPECT_EQ(play, (seconds * 44100) % frames * 4);
        // The write lead is the source frames one period consumes, rounded up, plus one frame. At
        // 44100 Hz that is 4097 frames, or 16388 bytes. At 48000 Hz, 4096 * 44100 / 48000 = 3763.2
        // rounds up to 3764, plus one makes 3765 frames, or 15060 bytes.
        const DWORD lead = static_cast<DWORD>(((4096ull * 44100 + outputRate - 1) / outputRate + 1) * 4);
        EXPECT_EQ(write, (play + lead) % (frames * 4));
    }
}

TEST(Mixer, PositionsAreBlockAlignedAndChecked)
{
    Mixer mixer(44100);
    auto buffer = MakeBuffer(mixer, MakePcmFormat(2, 44100, 16), std::vector<BYTE>(400));
    struct Case
    {
        DWORD set;
        AudioResult result;
        DWORD play;
    } cases[] = {{0, AudioResult::Ok, 0},
                 {7, AudioResult::Ok, 4},
                 {399, AudioResult::Ok, 396},
                 {400, AudioResult::InvalidParam, 396}};
    // Positions round down to a whole 4-byte frame, so 7 becomes 4 and 399 becomes 396. 400 equals
    // the size and is rejected, which leaves the cursor where the previous row put it.
    for (const Case& c : cases) {
        EXPECT_EQ(buffer->SetCurrentPosition(c.set), c.result) << c.set;
        // Both start at 1, so a call that wrote nothing would show.
        DWORD play = 1, write = 1;
        buffer->GetCurrentPosition(&play, &write);
        EXPECT_EQ(play, c.play) << c.set;
        EXPECT_EQ(write, c.play) << c.set; // stopped: both cursors agree
    }
}

TEST(Mixer, LockRegionsWrapAndAreChecked)
{
    Mixer mixer(44100);
    auto buffer = MakeBuffer(mixer, MakePcmFormat(1, 44100, 16), std::vector<BYTE>(100));
    LockRegion whole;
    // The whole-buffer lock gives the base address that every later region is measured from.
    ASSERT_EQ(buffer->Lock(0, 0, kLockEntireBuffer, &whole), AudioResult::Ok);
    struct Case
    {
        DWORD offset;
        DWORD bytes;
        AudioResult result;
        DWORD first;
        DWORD firstBytes;
        DWORD secondBytes;
    } cases[] = {{0, 100, AudioResult::Ok, 0, 100, 0},         {96, 8, AudioResult::Ok, 96, 4, 4},
                 {50, 100, AudioResult::Ok, 50, 50, 50},       {0, 0, AudioResult::InvalidParam, 0, 0, 0},
                 {0, 101, AudioResult::InvalidParam, 0, 0, 0}, {100, 2, AudioResult::InvalidParam, 0, 0, 0}};
    // A region that runs past the end wraps: 96 + 8 in a 100-byte buffer is 4 bytes at 96 and 4
    // from the start, and 50 + 100 is 50 and 50. A zero length without kLockEntireBuffer, more
    // bytes than the buffer holds, or an offset equal to the size are all invalid.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << "+" << c.bytes);
        LockRegion r;
        ASSERT_EQ(buffer->Lock(c.offset, c.bytes, 0, &r), c.result);
        if (c.result != AudioResult::Ok) continue;
        EXPECT_EQ(r.first, whole.first + c.first);
        EXPECT_EQ(r.firstBytes, c.firstBytes);
        EXPECT_EQ(r.secondBytes, c.secondBytes);
        // `second` is null exactly when nothing wraps, and otherwise points at the start of the
        // buffer.
        EXPECT_EQ(r.second, c.secondBytes ? whole.first : nullptr);
        EXPECT_EQ(buffer->Unlock(r), AudioResult::Ok);
    }
    // A region pointing outside the buffer's memory is refused by Unlock.
    LockRegion foreign{reinterpret_cast<BYTE*>(&whole), 4, nullptr, 0};
    EXPECT_EQ(buffer->Unlock(foreign), AudioResult::InvalidParam);

    // From the write cursor while playing: it lies one period (plus a frame) ahead.
    Mixer small(44100, 10);
    auto b2 = MakeBuffer(small, MakePcmFormat(1, 44100, 16), std::vector<BYTE>(100));
    b2->Play(true);
    LockRegion r;
    // kLockFromWriteCursor ignores the 0 offset, so the region must start where GetCurrentPosition
    // reports the write cursor.
    ASSERT_EQ(b2->Lock(0, 4, kLockFromWriteCursor, &r), AudioResult::Ok);
    DWORD play = 0, write = 0;
    b2->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(write, 22u); // (10 + 1) frames of 2 bytes
    LockRegion w;
    b2->Lock(0, 0, kLockEntireBuffer, &w);
    EXPECT_EQ(r.first, w.first + 22);
}

// New buffers are silence in their own format.
TEST(Mixer, NewBuffersAreSilent)
{
    for (WORD bits : {8, 16}) {
        Mixer mixer(44100);
        BufferDesc desc{1000, kAllCaps, MakePcmFormat(2, 44100, bits)};
        std::shared_ptr<SoundBuffer> buffer;
        ASSERT_EQ(mixer.CreateBuffer(desc, &buffer), AudioResult::Ok);
        LockRegion r;
        buffer->Lock(0, 0, kLockEntireBuffer, &r);
        for (DWORD i = 0; i < r.firstBytes; ++i)
            ASSERT_EQ(r.first[i], bits == 8 ? 0x80 : 0);
        buffer->Unlock(r);
        buffer->Play(false);
        for (std::int16_t s : RenderFrames(mixer, 200))
            ASSERT_EQ(s, 0);
    }
}

TEST(Mixer, OnlyPlayableFormatsAndSizesMakeBuffers)
{
    Mixer mixer(44100);
    WaveFormat adpcm = MakePcmFormat(1, 22050, 16);
    adpcm.formatTag = kFormatImaAdpcm;
    WaveFormat misaligned = MakePcmFormat(2, 22050, 16);
    misaligned.blockAlign = 2;
    struct Case
    {
        WaveFormat format;
        DWORD bytes;
        AudioResult result;
    } cases[] = {
        {MakePcmFormat(2, 22050, 16), 4, AudioResult::Ok},
        {MakePcmFormat(1, 100, 8), 1, AudioResult::Ok},
        {MakePcmFormat(2, 22050, 16), 3, AudioResult::InvalidParam},
        {MakePcmFormat(2, 22050, 16), 0x10000000, AudioResult::InvalidParam},
        {MakePcmFormat(3, 22050, 16), 600, AudioResult::BadFormat},
        {MakePcmFormat(2, 22050, 24), 600, AudioResult::BadFormat},
        {MakePcmFormat(1, 99, 16), 600, AudioResult::BadFormat},
        {adpcm, 600, AudioResult::BadFormat},
        {misaligned, 600, AudioResult::BadFormat},
    };
    // Accepted formats are PCM with one or two channels, 8 or 16 bits, a rate of at least 100 Hz,
    // and a block align equal to channels times bytes per sample (2 where 4 is due fails). The
    // size must be a whole number of blocks (3 bytes of 4-byte frames fails), and 0x10000000 bytes
    // is refused. Caps of 0 are allowed.
    for (const Case& c : cases) {
        std::shared_ptr<SoundBuffer> buffer;
        EXPECT_EQ(mixer.CreateBuffer({c.bytes, 0, c.format}, &buffer), c.result)
            << c.format.channels << " ch " << c.format.bitsPerSample << " bit " << c.bytes << " bytes";
        // A buffer pointer comes back exactly when the result is Ok.
        EXPECT_EQ(buffer != nullptr, c.result == AudioResult::Ok);
    }
}

// Duplicates share the samples but play, stop and change volume on their own.
TEST(Mixer, DuplicatesShareSamplesOnly)
{
    Mixer mixer(44100);
    auto source = MakeBuffer(mixer, MakePcmFormat(1, 44100, 16), Ramp16(100));
    source->SetVolume(-600);
    std::shared_ptr<SoundBuffer> copy;
    // The copy starts with the source's volume of -600, but later changes stay on the buffer they
    // were made on.
    ASSERT_EQ(mixer.DuplicateBuffer(*source, &copy), AudioResult::Ok);
    LONG v = 0;
    copy->GetVolume(&v);
    EXPECT_EQ(v, -600);
    copy->SetVolume(0);
    source->GetVolume(&v);
    EXPECT_EQ(v, -600);

    // Written through the source, heard through the copy.
    LockRegion r;
    source->Lock(0, 2, 0, &r);
    const std::int16_t marker = 12345;
    std::memcpy(r.first, &marker, 2);
    source->Unlock(r);
    copy->Play(false);
    auto out = RenderFrames(mixer, 100);
    // out[0] is the marker written through the source, and out[2], the second frame's left sample,
    // is the ramp's 2. Playing the copy leaves the source stopped with its cursor at 0.
    EXPECT_EQ(out[0], 12345);
    EXPECT_EQ(out[2], 2);
    EXPECT_FALSE(source->Status() & kStatusPlaying);
    DWORD play = 1;
    source->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 0u);

    // The copy outlives its source.
    source.reset();
    // With the source released, the copy still plays the shared samples: out[4] is frame 2 with
    // value 3, and the mixer counts one buffer.
    copy->Play(false);
    out = RenderFrames(mixer, 3);
    EXPECT_EQ(out[4], 3);
    EXPECT_EQ(mixer.BufferCount(), 1u);

    Mixer other(44100);
    std::shared_ptr<SoundBuffer> foreign;
    // A buffer belonging to another mixer cannot be duplicated.
    EXPECT_EQ(other.DuplicateBuffer(*copy, &foreign), AudioResult::InvalidParam);
}

TEST(Mixer, LostBuffersThroughTheTestHook)
{
    Mixer mixer(44100);
    auto a = MakeBuffer(mixer, MakePcmFormat(1, 44100, 16), Ramp16(100));
    auto b = MakeBuffer(mixer, MakePcmFormat(1, 44100, 16), Ramp16(100));
    a->Play(true);
    // SetLost marks only this buffer: its status becomes exactly kStatusLost, so it no longer
    // plays, and b is untouched.
    a->SetLost();
    EXPECT_EQ(a->Status(), kStatusLost);
    EXPECT_EQ(b->Status(), 0u);
    // While the buffer is lost, Play, Lock and DuplicateBuffer all return BufferLost until Restore
    // clears the state.
    EXPECT_EQ(a->Play(false), AudioResult::BufferLost);
    LockRegion r;
    EXPECT_EQ(a->Lock(0, 2, 0, &r), AudioResult::BufferLost);
    std::shared_ptr<SoundBuffer> copy;
    EXPECT_EQ(mixer.DuplicateBuffer(*a, &copy), AudioResult::BufferLost);
    EXPECT_EQ(a->Restore(), AudioResult::Ok);
    EXPECT_EQ(a->Status(), 0u);
    EXPECT_EQ(a->Play(false), AudioResult::Ok);
    // LoseAllBuffers marks every buffer of the mixer, whether playing or not.
    mixer.LoseAllBuffers();
    EXPECT_EQ(a->Status(), kStatusLost);
    EXPECT_EQ(b->Status(), kStatusLost);
}

TEST(Mixer, InjectedFailures)
{
    Mixer mixer(44100);
    MixerFaults faults;
    // A count of 1 makes the next call of that kind return Failed and the call after it succeed,
    // as the paired checks below show.
    faults.failCreate = 1;
    faults.failLock = 1;
    faults.failUnlock = 1;
    faults.failDuplicate = 1;
    faults.failNotify = 1;
    mixer.SetFaults(faults);
    BufferDesc desc{100, kAllCaps, MakePcmFormat(1, 44100, 16)};
    std::shared_ptr<SoundBuffer> buffer;
    EXPECT_EQ(mixer.CreateBuffer(desc, &buffer), AudioResult::Failed);
    EXPECT_EQ(mixer.CreateBuffer(desc, &buffer), AudioResult::Ok);
    LockRegion r;
    EXPECT_EQ(buffer->Lock(0, 2, 0, &r), AudioResult::Failed);
    EXPECT_EQ(buffer->Lock(0, 2, 0, &r), AudioResult::Ok);
    // The region from the successful Lock stays usable after a failed Unlock, so the second Unlock
    // succeeds with it.
    EXPECT_EQ(buffer->Unlock(r), AudioResult::Failed);
    EXPECT_EQ(buffer->Unlock(r), AudioResult::Ok);
    std::shared_ptr<SoundBuffer> copy;
    EXPECT_EQ(mixer.DuplicateBuffer(*buffer, &copy), AudioResult::Failed);
    EXPECT_EQ(mixer.DuplicateBuffer(*buffer, &copy), AudioResult::Ok);
    EXPECT_EQ(buffer->SetNotifications({}), AudioResult::Failed);
    EXPECT_EQ(buffer->SetNotifications({}), AudioResult::Ok);
}

namespace {
// Adds one constant to both channels of every frame, on top of what is already in `stereo`, so
// each line's gain can be read straight off the output.
struct ConstantSource : AudioSource
{
    float value;
    explicit ConstantSource(float v) : value(v) {}
    void Render(float* stereo, std::size_t frames, DWORD) override
    {
        for (std::size_t i = 0; i < 2 * frames; ++i)
            stereo[i] += value;
    }
};
} // namespace

// Line volumes: wave scales buffers, synthesizer and CD scale the sources
// added to them, master scales everything.
TEST(Mixer, LineVolumesScaleTheirSources)
{
    Mixer mixer(44100);
    WORD l = 0, r = 0;
    mixer.GetLineVolume(MixerLine::Synthesizer, &l, &r);
    // Line volumes start at full scale, 0xFFFF.
    EXPECT_EQ(l, 0xFFFF);
    EXPECT_EQ(r, 0xFFFF);
    std::vector<BYTE> dc(400);
    for (std::size_t i = 0; i < dc.size(); i += 2) {
        const std::int16_t s = 10000;
        std::memcpy(&dc[i], &s, 2);
    }
    // 200 samples of 10000 form a looping constant wave buffer.
    auto buffer = MakeBuffer(mixer, MakePcmFormat(1, 44100, 16), dc);
    buffer->Play(true);
    auto synth = std::make_shared<ConstantSource>(2000.0f);
    auto cd = std::make_shared<ConstantSource>(300.0f);
    mixer.AddSource(MixerLine::Synthesizer, synth);
    mixer.AddSource(MixerLine::CompactDisc, cd);
    struct Case
    {
        WORD master[2];
        WORD wave[2];
        WORD synth[2];
        WORD cd[2];
        double left;
        double right;
    } cases[] = {
        {{0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF}, 12300, 12300},
        {{0xFFFF, 0xFFFF}, {0, 0xFFFF}, {0xFFFF, 0}, {0xFFFF, 0xFFFF}, 2300, 10300},
        {{0xFFFF, 0xFFFF}, {32768, 32768}, {0, 0}, {0, 0}, 5000.08, 5000.08},
        {{32768, 0}, {0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF}, 6150.09, 0},
    };
    // Each line scales its side by value / 0xFFFF. At full volume the output is 10000 + 2000 + 300
    // = 12300. With wave off on the left and the synthesizer off on the right, it is 2300 and
    // 10300. Wave alone at 32768 gives 10000 * 32768 / 65535 = 5000.08. Master at 32768 on the
    // left gives 12300 * 32768 / 65535 = 6150.09, and master at 0 silences the right.
    for (const Case& c : cases) {
        mixer.SetLineVolume(MixerLine::Master, c.master[0], c.master[1]);
        mixer.SetLineVolume(MixerLine::Wave, c.wave[0], c.wave[1]);
        mixer.SetLineVolume(MixerLine::Synthesizer, c.synth[0], c.synth[1]);
        mixer.SetLineVolume(MixerLine::CompactDisc, c.cd[0], c.cd[1]);
        auto out = RenderFrames(mixer, 8);
        // 0.6 allows for rounding the sum to an int16 sample.
        EXPECT_NEAR(out[0], c.left, 0.6);
        EXPECT_NEAR(out[1], c.right, 0.6);
    }
    mixer.RemoveSource(synth.get());
    mixer.RemoveSource(cd.get());
    mixer.SetLineVolume(MixerLine::Master, 0xFFFF, 0xFFFF);
    mixer.SetLineVolume(MixerLine::Wave, 0xFFFF, 0xFFFF);
    auto out = RenderFrames(mixer, 8);
    // With both sources removed and master and wave at full volume, the wave buffer comes through
    // exactly.
    EXPECT_EQ(out[0], 10000);
}

// The sum clips at the 16-bit range instead of wrapping.
TEST(Mixer, LoudSumsClip)
{
    Mixer mixer(44100);
    std::vector<BYTE> loud(8);
    const std::int16_t hi = 30000, lo = -30000;
    std::memcpy(&loud[0], &hi, 2);
    std::memcpy(&loud[2], &lo, 2);
    std::memcpy(&loud[4], &hi, 2);
    std::memcpy(&loud[6], &lo, 2);
    auto a = MakeBuffer(mixer, MakePcmFormat(2, 44100, 16), loud);
    auto b = MakeBuffer(mixer, MakePcmFormat(2, 44100, 16), loud);
    a->Play(false);
    b->Play(false);
    // 30000 + 30000 = 60000 clips to 32767 and -60000 clips to -32768, where wrapping would flip
    // the sign.
    auto out = RenderFrames(mixer, 2);
    EXPECT_EQ(out, (std::vector<std::int16_t>{32767, -32768, 32767, -32768}));
}

// Buffers may be driven from other threads while the mixer renders.
TEST(Mixer, BuffersAreSafeAcrossThreads)
{
    Mixer mixer(44100, 256);
    std::atomic<bool> done{false};
    std::atomic<int> signals{0};
    // Renders 256-frame periods without pause on its own thread while the loop below creates,
    // duplicates, locks, retunes and stops buffers.
    std::thread renderer([&] {
        std::vector<std::int16_t> out(512);
        while (!done)
            mixer.Render(out.data(), 256);
    });
    for (int i = 0; i < 200; ++i) {
        // Each iteration's buffer and its still-playing copy are released at the end of that
        // iteration.
        auto buffer = MakeBuffer(mixer, MakePcmFormat(2, 22050, 16), std::vector<BYTE>(4096));
        buffer->SetNotifications({{0, [&] { ++signals; }}, {kNotifyOnStop, [&] { ++signals; }}});
        buffer->Play(i % 2 == 0);
        std::shared_ptr<SoundBuffer> copy;
        mixer.DuplicateBuffer(*buffer, &copy);
        copy->Play(true);
        LockRegion r;
        // The write and the Unlock happen only when the lock succeeded.
        if (buffer->Lock(0, 64, kLockFromWriteCursor, &r) == AudioResult::Ok) {
            std::memset(r.first, 1, r.firstBytes);
            buffer->Unlock(r);
        }
        buffer->SetFrequency(44100);
        buffer->Stop();
    }
    done = true;
    renderer.join();
    // Once the renderer has stopped, no buffer made in the loop is still counted, including the
    // copies released while they were playing.
    EXPECT_EQ(mixer.BufferCount(), 0u);
}
