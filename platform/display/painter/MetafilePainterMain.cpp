// The metafile painter: draws one metafile with libwmf's gd device and writes
// the page's pixels (platform/display/MetafilePainter.h). It is a process of
// its own and trusts nothing: it guards itself before it reads its input,
// and every failure is an exit status.
#include "platform/display/FileBytes.h"
#include "platform/display/MetafilePainter.h"
#include "platform/display/PictureDecoder.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <csignal>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <libwmf/api.h>
#include <libwmf/gd.h>

namespace {

using namespace platform;
using namespace platform::painter;

bool Limit(int resource, rlim_t value)
{
    const rlimit limit{value, value};
    return setrlimit(resource, &limit) == 0;
}

bool GuardSelf()
{
    // Ended with the program that started it (the parent is checked against
    // the request once that is read: a program that ended before this asked
    // left a parent that is not its own), and never dumped: a core pattern
    // that pipes to a crash handler does not heed the limit on core files.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || prctl(PR_SET_DUMPABLE, 0) != 0) return false;
    // Processor time: a second past the decoder's limit, then SIGXCPU; the
    // hard limit one second later is SIGKILL.
    const rlim_t seconds = static_cast<rlim_t>(kMetafileTimeLimitMs / 1000 + 1);
    const rlimit cpu{seconds, seconds + 1};
    return setrlimit(RLIMIT_CPU, &cpu) == 0 && Limit(RLIMIT_AS, kAddressSpaceBytes) &&
           Limit(RLIMIT_STACK, kStackBytes) && Limit(RLIMIT_CORE, 0) && Limit(RLIMIT_FSIZE, 0);
}

bool ReadAll(BYTE* out, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = read(0, out, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        out += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteAll(const BYTE* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = write(1, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

struct ApiCloser
{
    void operator()(wmfAPI* api) const { wmf_api_destroy(api); }
};

int Paint()
{
    BYTE header[kRequestSize];
    if (!ReadAll(header, sizeof header) || Read32(header) != kRequestMagic) return kBadRequest;
    if (Read32(header + 16) != static_cast<DWORD>(getppid())) return kOrphaned;
    long long width = Read32(header + 4);
    long long height = Read32(header + 8);
    const std::size_t size = Read32(header + 12);
    if (size > kMaxMetafileBytes || (width == 0) != (height == 0) ||
        (width != 0 &&
         (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxMetafilePixels)))
        return kBadRequest;
    std::vector<BYTE> records;
    try {
        records.resize(size);
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
    if (!ReadAll(records.data(), size)) return kBadRequest;

    wmfAPI_Options options;
    std::memset(&options, 0, sizeof options);
    options.function = wmf_gd_function;
    wmfAPI* created = nullptr;
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&created, flags, &options) != wmf_E_None) return kRefused; // it freed what it made
    std::unique_ptr<wmfAPI, ApiCloser> api(created);
    wmf_gd_t* device = WMF_GD_GetData(api.get());
    if (wmf_mem_open(api.get(), records.data(), static_cast<long>(records.size())) != wmf_E_None)
        return kRefused;
    wmfD_Rect drawn;
    if (wmf_scan(api.get(), 0, &drawn) != wmf_E_None) return kRefused;
    if (width == 0) {
        // As far as the drawing reaches, in whole pixels.
        const double right = std::floor(drawn.BR.x), bottom = std::floor(drawn.BR.y);
        if (!(right >= 1 && bottom >= 1 && right <= kMaxPictureSide && bottom <= kMaxPictureSide))
            return kNoPage;
        width = static_cast<long long>(right);
        height = static_cast<long long>(bottom);
        if (width * height > kMaxMetafilePixels) return kNoPage;
    }

    // The page is libwmf's device: one unit a pixel, the records' mapping
    // taking the metafile's units there.
    device->type = wmf_gd_image;
    device->bbox.TL.x = 0;
    device->bbox.TL.y = 0;
    device->bbox.BR.x = static_cast<float>(width);
    device->bbox.BR.y = static_cast<float>(height);
    device->width = static_cast<unsigned int>(width);
    device->height = static_cast<unsigned int>(height);
    wmfD_Rect played;
    if (wmf_play(api.get(), 0, &played) != wmf_E_None || !device->gd_image) return kRefused;
    const int* pixels = wmf_gd_image_pixels(device->gd_image);
    if (!pixels) return kRefused;

    BYTE reply[kReplySize];
    Write32(reply, kReplyMagic);
    Write32(reply + 4, static_cast<DWORD>(width));
    Write32(reply + 8, static_cast<DWORD>(height));
    if (!WriteAll(reply, sizeof reply)) return kCannotWrite;
    // gd's true-colour pixels: red, green, blue from the high byte down, and
    // an alpha the page does not use above them.
    std::vector<BYTE> row;
    try {
        row.resize(static_cast<std::size_t>(width) * 4);
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
    for (long long y = 0; y < height; ++y) {
        const int* from = pixels + y * width;
        for (long long x = 0; x < width; ++x) {
            const unsigned p = static_cast<unsigned>(from[x]);
            row[4 * x] = static_cast<BYTE>(p);
            row[4 * x + 1] = static_cast<BYTE>(p >> 8);
            row[4 * x + 2] = static_cast<BYTE>(p >> 16);
            row[4 * x + 3] = 255;
        }
        if (!WriteAll(row.data(), row.size())) return kCannotWrite;
    }
    return 0;
}

} // namespace

int main()
{
    if (!GuardSelf()) return kCannotLimit;
    return Paint();
}
