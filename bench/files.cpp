// LZSS decoding of a picture-like and a text-like stream, and reading the last
// entry of a 2000-entry archive (the missing file's look-up walks every record
// before it), each beside memcpy of the same output.
#include "support/RatioMain.h"

#include "file/CFile.h"
#include "file/Lzss.h"
#include "platform/files/FileSystem.h"
#include "tools/PackWriter.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// A 640x480 32-bit background: gradients, flat panels and a noisy patch.
std::vector<BYTE> PictureLike()
{
    const int w = 640, h = 480;
    std::vector<BYTE> p(static_cast<std::size_t>(w) * h * 4);
    unsigned v = 1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            BYTE* px = &p[(static_cast<std::size_t>(y) * w + x) * 4];
            // Pixels at x 101..539 and y 301..459 all get the same 40, 40, 80, 255 bytes. These
            // long repeats are what LZSS turns into back-references.
            const bool panel = x > 100 && x < 540 && y > 300 && y < 460;
            // The top-right patch (x over 400, y under 120) adds 0..15 of noise to blue and green,
            // giving runs that match poorly.
            const bool noisy = x > 400 && y < 120;
            // The linear congruential state advances for every pixel, not only noisy ones, so the
            // whole picture is reproducible from v = 1.
            v = v * 1103515245u + 12345u;
            const int n = noisy ? static_cast<int>((v >> 16) & 15) : 0;
            // Channel values stay within a byte: blue peaks at 639 / 3 + 15 = 228, green at 479 /
            // 2 + 15 = 254 and red at (639 + 479) / 5 = 223.
            px[0] = panel ? 40 : static_cast<BYTE>(x / 3 + n);
            px[1] = panel ? 40 : static_cast<BYTE>(y / 2 + n);
            px[2] = panel ? 80 : static_cast<BYTE>((x + y) / 5);
            px[3] = 255;
        }
    }
    return p;
}

// Shift-JIS scenario-like text with tags and varying numbers, CR LF lines.
std::vector<BYTE> TextLike()
{
    std::string s;
    const char* lines[] = {"<voice 12>「異議あり！」\r\n",
                           "証人は、その時刻に現場にいなかったと言っています。\r\n",
                           "<wait 30><bg 4>法廷は静まり返った。\r\n", "弁護人、続けてください。\r\n"};
    // Lines are appended until the text reaches 256 KiB, so the final size overshoots 262144 by at
    // most one line. The number after '#' varies per line: i = 1 gives 919, i = 2 gives 15838 %
    // 1000 = 838.
    for (int i = 0; s.size() < 256 * 1024; ++i) {
        s += lines[i % 4];
        s += '#';
        s += std::to_string(i * 7919 % 1000);
        s += "\r\n";
    }
    // The result is the string's bytes exactly as the literals were compiled, with no conversion.
    return std::vector<BYTE>(s.begin(), s.end());
}

// Keeps the original bytes beside their encoding, so a decode can be checked against the source.
struct Packed
{
    std::vector<BYTE> plain;
    std::vector<BYTE> packed;
};

const Packed& Picture()
{
    // The function-local static encodes once, on the first call. DecodeOurs receives Picture() as
    // an argument, so that encoding happens before the timed loop starts.
    static const Packed p = [] {
        Packed r;
        r.plain = PictureLike();
        r.packed = vmo_tools::LzssEncode(r.plain);
        return r;
    }();
    return p;
}
const Packed& Text()
{
    static const Packed p = [] {
        Packed r;
        r.plain = TextLike();
        r.packed = vmo_tools::LzssEncode(r.plain);
        return r;
    }();
    return p;
}

void DecodeOurs(benchmark::State& state, const Packed& p)
{
    std::vector<BYTE> out(p.plain.size());
    for (auto _ : state) {
        // Every iteration decodes into the same buffer and the return value is ignored.
        // Correctness is checked once, after the loop.
        LzssDecode(p.packed.data(), static_cast<DWORD>(p.packed.size()), out.data(),
                   static_cast<DWORD>(out.size()));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Only the last iteration's output is compared. A mismatch marks the run as an error instead
    // of reporting a time.
    if (out != p.plain) state.SkipWithError("decoded bytes differ");
    // Throughput counts decoded bytes, not packed bytes, so it compares directly with CopyRef
    // copying the same output size.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(out.size()));
}

void CopyRef(benchmark::State& state, const Packed& p)
{
    std::vector<BYTE> out(p.plain.size());
    for (auto _ : state) {
        std::memcpy(out.data(), p.plain.data(), out.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(out.size()));
}

// A scratch folder holding pack.dat with 2000 entries of 4 KiB each.
class ArchiveFixture
{
  public:
    static constexpr int kEntries = 2000;
    static constexpr std::size_t kEntrySize = 4096;

    ArchiveFixture()
    {
        std::random_device rd;
        // The random_device suffix gives each process its own folder, so concurrent runs do not
        // share pack.dat.
        m_dir = std::filesystem::temp_directory_path() / ("vmo-bench-archive-" + std::to_string(rd()));
        std::filesystem::create_directories(m_dir);
        std::vector<vmo_tools::ArchiveEntry> entries(kEntries);
        for (int i = 0; i < kEntries; ++i) {
            entries[i].name = "images\\entry" + std::to_string(i) + ".bmp";
            // Each entry is filled with its index as a byte, which wraps at 256: entry 256 holds
            // zeros again.
            entries[i].data.assign(kEntrySize, static_cast<BYTE>(i));
        }
        const std::vector<BYTE> archive = vmo_tools::BuildArchive(vmo_tools::ArchiveFormat::PackEx, entries);
        // The temporary stream closes at the end of this statement, so pack.dat is complete before
        // any read.
        std::ofstream(m_dir / "pack.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(archive.data()),
                   static_cast<std::streamsize>(archive.size()));
        // No plain file exists at this path; the "pack" component matches pack.dat's stem. The
        // entry named is index 1999, the last one written.
        m_last = platform::SystemToKitPath(m_dir.string()) + "\\pack\\images\\entry" +
                 std::to_string(kEntries - 1) + ".bmp";
    }
    // Runs at static destruction, because the fixture lives in Archive()'s function-local static.
    ~ArchiveFixture() { std::filesystem::remove_all(m_dir); }
    const std::string& Last() const { return m_last; }

  private:
    std::filesystem::path m_dir;
    std::string m_last;
};

ArchiveFixture& Archive()
{
    static ArchiveFixture f;
    return f;
}

} // namespace

static void LzssPictureOurs(benchmark::State& state)
{
    DecodeOurs(state, Picture());
}
static void LzssPictureRef(benchmark::State& state)
{
    CopyRef(state, Picture());
}
static void LzssTextOurs(benchmark::State& state)
{
    DecodeOurs(state, Text());
}
static void LzssTextRef(benchmark::State& state)
{
    CopyRef(state, Text());
}
BENCHMARK(LzssPictureOurs)->Name("lzss_decode_picture_640x480x4/ours");
BENCHMARK(LzssPictureRef)->Name("lzss_decode_picture_640x480x4/ref");
BENCHMARK(LzssTextOurs)->Name("lzss_decode_text_256k/ours");
BENCHMARK(LzssTextRef)->Name("lzss_decode_text_256k/ref");

static void ArchiveLastOurs(benchmark::State& state)
{
    // Calling Archive() here builds the fixture before the loop, so writing the archive is never
    // timed.
    const std::string name = Archive().Last();
    CFile f;
    for (auto _ : state) {
        // A nonzero result ends the run at the first failure rather than timing failed look-ups.
        if (f.Read(name) != 0) {
            state.SkipWithError("the last entry was not found");
            break;
        }
        benchmark::DoNotOptimize(f.GetMemory());
    }
    // Bytes count only the 4 KiB entry, although each iteration's time also covers finding it.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * ArchiveFixture::kEntrySize);
}
static void ArchiveLastRef(benchmark::State& state)
{
    std::vector<BYTE> src(ArchiveFixture::kEntrySize, 7), out(ArchiveFixture::kEntrySize);
    for (auto _ : state) {
        std::memcpy(out.data(), src.data(), out.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * ArchiveFixture::kEntrySize);
}
BENCHMARK(ArchiveLastOurs)->Name("archive_read_last_of_2000/ours");
BENCHMARK(ArchiveLastRef)->Name("archive_read_last_of_2000/ref");

VMO_BENCH_MAIN()
