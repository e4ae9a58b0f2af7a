/*
 * Plays a CD range by streaming the disc's digital audio. Play rereads the table of contents,
 * checks and clips the range, starts a reader thread that fills a shared Stream, and adds that
 * Stream to the mixer's CD line, where Render drains it. The Stream's mutex guards the sample
 * deque and the flags: `room` wakes the reader when rendering frees space or stopping is set, and
 * `filled` wakes WaitBuffered when samples arrive or reading ends. EndPlay tears each play down:
 * it detaches the Stream from the drive and the mixer, sets stopping, joins the reader and posts
 * the notice unless one was already posted.
 */
#include "platform/cd/StreamedCdDrive.h"

#include "platform/audio/Mixer.h"
#include "platform/audio/SoundDevice.h"
#include "platform/window/MessageQueue.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {

namespace {
constexpr DWORD kCdRate = 44100;
// Sectors read at a time, and the most the buffer holds (about a second).
constexpr int kReadSectors = 8;
// 2 samples x 588 frames x 75 sectors = 88200 samples, one second of stereo; a read waits until
// its whole block fits.
constexpr std::size_t kBufferSamples = 2u * kCdSectorFrames * 75;
} // namespace

// What the reader thread, the mixer's render thread and the drive share.
struct StreamedCdDrive::Stream : public AudioSource
{
    std::mutex lock;
    std::condition_variable room;
    std::condition_variable filled;
    std::deque<std::int16_t> samples;
    bool readerDone = false; // every sector read, or reading failed
    bool failed = false;
    // Set only by EndPlay; it wakes the reader out of its wait and keeps Render from posting.
    bool stopping = false;
    bool noticed = false; // the end was posted
    double step = 0.0;    // source frames not yet taken, for other output rates
    HWND window = nullptr;
    UINT deviceId = 0;
    std::thread reader;

    void Render(float* stereo, std::size_t frames, DWORD rate) override
    {
        std::lock_guard<std::mutex> guard(lock);
        // The number of source frames used per output frame. At 22050 Hz it is 2.0, so every other
        // source frame is skipped; at 48000 Hz it is 0.91875, so some source frames are output
        // twice.
        const double advance = rate == 0 ? 1.0 : static_cast<double>(kCdRate) / rate;
        // Samples are added to what the mixer already holds; output frames left over when the
        // buffer runs dry are not touched.
        for (std::size_t i = 0; i < frames && samples.size() >= 2; ++i) {
            stereo[2 * i] += samples[0];
            stereo[2 * i + 1] += samples[1];
            step += advance;
            while (step >= 1.0 && samples.size() >= 2) {
                samples.pop_front();
                samples.pop_front();
                step -= 1.0;
            }
        }
        // Wakes a reader that is waiting for room now that samples have been used.
        room.notify_all();
        // The end is posted once, only after the reader is done and the buffer has drained, and
        // never after EndPlay has set stopping, since EndPlay posts its own notice.
        if (readerDone && samples.size() < 2 && !noticed && !stopping) {
            noticed = true;
            if (window)
                PostMessage(window, MM_MCINOTIFY, failed ? MCI_NOTIFY_FAILURE : MCI_NOTIFY_SUCCESSFUL,
                            static_cast<LPARAM>(deviceId));
        }
    }

    void Read(std::shared_ptr<CdRom> rom, std::int32_t from, std::int32_t to)
    {
        // One block of up to kReadSectors sectors, 9408 samples, reused for every read.
        std::vector<std::int16_t> block(static_cast<std::size_t>(kReadSectors) * 2 * kCdSectorFrames);
        for (std::int32_t at = from; at < to;) {
            // The last block may be shorter; for example, 20 sectors are read as 8, 8 and 4.
            const int n = static_cast<int>(std::min<std::int32_t>(kReadSectors, to - at));
            const std::size_t count = static_cast<std::size_t>(n) * 2 * kCdSectorFrames;
            {
                std::unique_lock<std::mutex> guard(lock);
                room.wait(guard, [&] { return stopping || samples.size() + count <= kBufferSamples; });
                // EndPlay has asked to stop, so the reader leaves without setting readerDone.
                if (stopping) return;
            }
            // The drive is read without the lock: rendering goes on meanwhile.
            const bool ok = rom->ReadAudio(at, n, block.data());
            std::lock_guard<std::mutex> guard(lock);
            // A failed read ends reading; the samples already buffered still play, and Render then
            // posts the failure notice.
            if (!ok) {
                failed = true;
                break;
            }
            samples.insert(samples.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(count));
            at += n;
            filled.notify_all();
        }
        std::lock_guard<std::mutex> guard(lock);
        readerDone = true;
        filled.notify_all();
    }
};

DWORD StreamedCdDrive::SectorToMsf(std::int32_t sector)
{
    // Negative sectors clamp to 0:00:00; sector 0 gives 0:02:00.
    const std::int32_t frames = std::max<std::int32_t>(0, sector + kCdLeadInSectors);
    return MakeMsf(frames / (75 * 60), frames / 75 % 60, frames % 75);
}

std::int32_t StreamedCdDrive::MsfToSector(DWORD msf)
{
    // For example, 0:04:00 is 300 frames less 150, which is sector 150.
    return (MsfMinutes(msf) * 60 + MsfSeconds(msf)) * 75 + MsfFrames(msf) - kCdLeadInSectors;
}

std::unique_ptr<StreamedCdDrive> StreamedCdDrive::Open(std::unique_ptr<CdRom> rom, UINT deviceId)
{
    CdToc toc;
    // A disc with no tracks counts as unreadable.
    if (!rom || !rom->ReadToc(&toc) || toc.TrackCount() == 0) return nullptr;
    return std::unique_ptr<StreamedCdDrive>(new StreamedCdDrive(std::move(rom), std::move(toc), deviceId));
}

StreamedCdDrive::StreamedCdDrive(std::shared_ptr<CdRom> rom, CdToc toc, UINT deviceId)
    : m_lpRom(std::move(rom)), m_toc(std::move(toc)), m_nId(deviceId)
{
}

StreamedCdDrive::~StreamedCdDrive()
{
    // Passing 0 means no notice is posted when the drive is destroyed mid-play.
    EndPlay(0);
}

bool StreamedCdDrive::TrackCount(DWORD* count)
{
    *count = static_cast<DWORD>(m_toc.TrackCount());
    return true;
}

bool StreamedCdDrive::DiscLength(DWORD* msf)
{
    *msf = SectorToMsf(m_toc.starts.back() - m_toc.starts.front() - kCdLeadInSectors);
    return true;
}

bool StreamedCdDrive::TrackStart(int track, DWORD* msf)
{
    if (track < 1 || track > m_toc.TrackCount()) return false;
    *msf = SectorToMsf(m_toc.starts[track - 1]);
    return true;
}

bool StreamedCdDrive::TrackLength(int track, DWORD* msf)
{
    if (track < 1 || track > m_toc.TrackCount()) return false;
    *msf = SectorToMsf(m_toc.starts[track] - m_toc.starts[track - 1] - kCdLeadInSectors);
    return true;
}

bool StreamedCdDrive::Play(DWORD fromMsf, DWORD toMsf, HWND notifyWindow)
{
    // The current play ends before any check, so a Play that is then refused has still stopped
    // what was playing, with the superseded notice.
    EndPlay(MCI_NOTIFY_SUPERSEDED);
    // The disc is looked at again: it may have been changed or taken out.
    CdToc toc;
    if (!m_lpRom->ReadToc(&toc) || toc.TrackCount() == 0) return false;
    m_toc = std::move(toc);
    const std::int32_t from = MsfToSector(fromMsf);
    std::int32_t to = toMsf == kToEnd ? m_toc.starts.back() : MsfToSector(toMsf);
    if (from < m_toc.starts.front() || from >= to || to > m_toc.starts.back()) return false;
    // The track of `from`, and the first track after it without audio.
    int track = 0;
    // For example, with starts {0, 1000, 5000, 9000} and from 1200, the index becomes 1 (track 2);
    // if track 3 holds data, `to` is cut to 5000.
    while (track + 1 < m_toc.TrackCount() && m_toc.starts[track + 1] <= from)
        ++track;
    if (!m_toc.audio[track]) return false;
    for (int t = track + 1; t < m_toc.TrackCount(); ++t)
        if (!m_toc.audio[t]) to = std::min(to, m_toc.starts[t]);

    auto stream = std::make_shared<Stream>();
    stream->window = notifyWindow;
    stream->deviceId = m_nId;
    // The reader gets the raw Stream pointer and its own share of the drive; EndPlay joins the
    // thread while it still holds the Stream.
    stream->reader = std::thread([s = stream.get(), rom = m_lpRom, from, to] { s->Read(rom, from, to); });
    m_lpStream = stream;
    // From here on, the mixer's render thread calls Render while the reader fills the buffer.
    SharedMixer().AddSource(MixerLine::CompactDisc, stream);
    return true;
}

bool StreamedCdDrive::WaitBuffered(DWORD ms)
{
    if (!m_lpStream) return false;
    Stream& s = *m_lpStream;
    std::unique_lock<std::mutex> guard(s.lock);
    // True once the buffer cannot take another full block, which is when the reader waits for
    // room, or once reading has ended.
    return s.filled.wait_for(guard, std::chrono::milliseconds(ms), [&] {
        return s.readerDone ||
               s.samples.size() + static_cast<std::size_t>(kReadSectors) * 2 * kCdSectorFrames >
                   kBufferSamples;
    });
}

bool StreamedCdDrive::Stop()
{
    EndPlay(MCI_NOTIFY_ABORTED);
    return true;
}

void StreamedCdDrive::EndPlay(WPARAM how)
{
    if (!m_lpStream) return;
    // Moved out first, so m_lpStream is empty and a second EndPlay returns at once.
    std::shared_ptr<Stream> s = std::move(m_lpStream);
    SharedMixer().RemoveSource(s.get());
    bool post = false;
    {
        std::lock_guard<std::mutex> guard(s->lock);
        s->stopping = true;
        // Setting noticed under the lock keeps Render from posting a successful or failure notice
        // after this point; if Render has already posted, no second notice goes out.
        post = how != 0 && !s->noticed;
        s->noticed = true;
    }
    s->room.notify_all();
    // The join waits for any read already under way to return; a reader waiting for room wakes
    // through the notify above.
    if (s->reader.joinable()) s->reader.join();
    // Posted only after the reader has stopped, with the drive's id.
    if (post && s->window) PostMessage(s->window, MM_MCINOTIFY, how, static_cast<LPARAM>(m_nId));
}

} // namespace platform
