// Writes the kit's alpha image files ("kzb"):
//   kzbwrite [--lzss] <picture> <out.kzb>
//       a PNG, JPEG or GIF picture (a PNG keeps its alpha; the others are
//       opaque)
//   kzbwrite [--lzss] --raw <width> <height> <in> <out.kzb>
//       width x height pixels of 4 bytes (blue, green, red, alpha), top row first
// --lzss stores the pixels LZSS-packed.
#include "KzbWriter.h"

#include "platform/display/PictureDecoder.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Prints both command forms and returns 2, which main passes on as the exit status for wrong
// arguments; read, decode and write failures exit with 1 instead.
int Usage()
{
    std::fprintf(stderr, "usage: kzbwrite [--lzss] <picture> <out.kzb>\n"
                         "       kzbwrite [--lzss] --raw <width> <height> <in> <out.kzb>\n");
    return 2;
}

// Reads the whole file as bytes. It fails only when the file cannot be opened or a hard read error
// sets the bad bit, so an empty file gives an empty vector and true.
bool ReadAll(const char* path, std::vector<BYTE>* data)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    data->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Truncates or creates the file. Failure is checked after close, so an error that only shows when
// the stream is flushed on closing also counts.
bool WriteAll(const char* path, const std::vector<BYTE>& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    out.close();
    return !out.fail();
}

// Accepts only a whole decimal number from 1 to 65535. For example "12x" stops strtol at 'x',
// while "" and "0" both give zero; all three are rejected.
bool ParseSize(const char* text, int* value)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end != 0 || v <= 0 || v > 65535) return false;
    *value = static_cast<int>(v);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        int a = 1;
        bool packed = false;
        // The --lzss switch is recognised only as the first argument, before --raw or the picture.
        if (a < argc && std::string(argv[a]) == "--lzss") {
            packed = true;
            ++a;
        }
        int width = 0;
        int height = 0;
        std::vector<BYTE> pixels;
        const char* out = nullptr;
        if (a < argc && std::string(argv[a]) == "--raw") {
            // Exactly five arguments must remain: --raw, width, height, in and out.
            if (argc - a != 5 || !ParseSize(argv[a + 1], &width) || !ParseSize(argv[a + 2], &height))
                return Usage();
            // The raw file's length is not checked here. BuildKzb throws when it is not width x
            // height x 4, and the handler below turns that into exit status 1.
            if (!ReadAll(argv[a + 3], &pixels)) {
                std::fprintf(stderr, "kzbwrite: cannot read %s\n", argv[a + 3]);
                return 1;
            }
            out = argv[a + 4];
        } else {
            if (argc - a != 2) return Usage();
            std::vector<BYTE> file;
            if (!ReadAll(argv[a], &file)) {
                std::fprintf(stderr, "kzbwrite: cannot read %s\n", argv[a]);
                return 1;
            }
            // A null result is reported as a file that is not a supported picture.
            const std::unique_ptr<platform::Picture> picture =
                platform::DecodePicture(file.data(), file.size());
            if (!picture) {
                std::fprintf(stderr, "kzbwrite: %s is not a PNG, JPEG or GIF picture\n", argv[a]);
                return 1;
            }
            width = picture->width;
            height = picture->height;
            // The decoded pixels are passed on as they are, and BuildKzb checks their count
            // against the width and height.
            pixels = picture->pixels;
            out = argv[a + 1];
        }
        if (!WriteAll(out, vmo_tools::BuildKzb(width, height, pixels, packed))) {
            std::fprintf(stderr, "kzbwrite: cannot write %s\n", out);
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kzbwrite: %s\n", e.what());
        return 1;
    }
}
