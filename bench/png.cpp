// PNG decoding speed against libpng, libspng and stb_image on the same files in the
// same run. Each benchmark decodes one file with the four decoders in turn (the order
// rotates every iteration) to 8-bit RGBA or its equal (ours: 0xAARRGGBB ints; the
// peers: RGBA bytes with the palette and tRNS expanded), checks once that all four
// agree, and keeps each decoder's fastest run. It reports every speed and the ratio
// against each peer (their time over ours, above 1 is faster); the summary gives the
// median ratios per file and the geometric mean and lowest ratio against each peer.
// No decoder checks CRCs (ours never does; the peers are told not to). The peers'
// output buffers are reused; ours and stb_image allocate theirs, from a heap kept
// between runs.
//
// Files, written by libpng with its default filters and compression, each at three
// sizes: a made photograph (RGB, see Images.h), flat UI art in a palette with
// transparency, and a sheet of the sample bundle's sprites (RGBA).

#include <benchmark/benchmark.h>
#include <png.h>
#include <spng.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Images.h"
#include "PeerReport.h"
#include "javax/microedition/lcdui/PngDecoder.h"

using javax::microedition::lcdui::PngDecoder;

namespace {

using Bytes = std::vector<std::uint8_t>;

void append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

Bytes encode(int width, int height, int colourType, const Bytes& samples, const Bytes& palette = {},
             const Bytes& trns = {}) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, append, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    for (std::size_t i = 0; i + 2 < palette.size(); i += 3)
        colours.push_back({palette[i], palette[i + 1], palette[i + 2]});
    if (!colours.empty())
        png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    if (!trns.empty())
        png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
    png_write_info(png, info);
    std::size_t rowBytes = samples.size() / static_cast<std::size_t>(height);
    for (int y = 0; y < height; ++y)
        png_write_row(png, samples.data() + rowBytes * y);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Panels, buttons and text-like strokes in a few colours: long runs, Up and Sub win.
int uiColour(int x, int y, int size) {
    int panel = (x / (size / 4) + y / (size / 4)) % 3;
    bool border = x % (size / 4) < 2 || y % (size / 4) < 2;
    bool button = x % (size / 4) > size / 16 && x % (size / 4) < size / 5 && y % (size / 4) > size / 8 &&
                  y % (size / 4) < size / 6;
    bool stroke = button && ((x / 3 + y / 5) % 4 == 0);
    return border ? 0 : stroke ? 5 : button ? 4 : 1 + panel;
}

Bytes flatIndexed(int size) {
    Bytes samples;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            samples.push_back(static_cast<std::uint8_t>(uiColour(x, y, size)));
    return samples;
}

struct Reader {
    const std::uint8_t* data;
    std::size_t size, at;
};

void readMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    if (length > r->size - r->at)
        png_error(png, "truncated");
    std::memcpy(out, r->data + r->at, length);
    r->at += length;
}

// libpng's decoding to RGBA bytes; false on failure.
bool decodeLibpng(const Bytes& file, Bytes& rgba, std::vector<png_bytep>& rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Reader reader{file.data(), file.size(), 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, readMemory);
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    png_set_expand(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = rgba.data() + static_cast<std::size_t>(y) * width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool decodeSpng(const Bytes& file, Bytes& rgba) {
    spng_ctx* ctx = spng_ctx_new(0);
    bool ok = ctx && spng_set_crc_action(ctx, SPNG_CRC_USE, SPNG_CRC_USE) == 0 &&
              spng_set_png_buffer(ctx, file.data(), file.size()) == 0;
    std::size_t size = 0;
    ok = ok && spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0;
    if (ok) {
        rgba.resize(size);
        ok = spng_decode_image(ctx, rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) == 0;
    }
    spng_ctx_free(ctx);
    return ok;
}

// stb_image allocates the pixels; they are copied only for the check.
bool decodeStb(const Bytes& file, Bytes* copy) {
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load_from_memory(file.data(), int(file.size()), &w, &h, &n, 4);
    if (!pixels)
        return false;
    benchmark::DoNotOptimize(pixels);
    if (copy)
        copy->assign(pixels, pixels + std::size_t(w) * h * 4);
    stbi_image_free(pixels);
    return true;
}

struct Input {
    std::string name;
    Bytes file;
    std::size_t pixels;
};

enum Decoder { Ours, Libpng, Spng, Stb, kDecoders };
const char* const kPeerNames[kDecoders] = {"ours", "libpng", "libspng", "stb_image"};

void decodeAll(benchmark::State& state, const Input* input) {
    Bytes libpngPixels, spngPixels, stbPixels;
    std::vector<png_bytep> rows;
    PngDecoder::Result check = PngDecoder::decode(input->file.data(), input->file.size());
    if (!check || !decodeLibpng(input->file, libpngPixels, rows) || !decodeSpng(input->file, spngPixels) ||
        !decodeStb(input->file, &stbPixels)) {
        state.SkipWithError("decoding failed");
        return;
    }
    Bytes ours;
    ours.reserve(input->pixels * 4);
    for (std::size_t i = 0; i < input->pixels; ++i) {
        auto p = static_cast<std::uint32_t>(check.pixels[static_cast<int>(i)]);
        ours.insert(ours.end(), {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                 static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24)});
    }
    if (ours != libpngPixels || ours != spngPixels || ours != stbPixels) {
        state.SkipWithError("the decoders' pixels differ");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration best[kDecoders];
    std::fill(std::begin(best), std::end(best), Clock::duration::max());
    int turn = 0;
    for (auto _ : state) {
        for (int k = 0; k < kDecoders; ++k) {
            int which = (turn + k) % kDecoders;
            auto t0 = Clock::now();
            bool ok = false;
            switch (which) {
            case Ours: {
                PngDecoder::Result result = PngDecoder::decode(input->file.data(), input->file.size());
                benchmark::DoNotOptimize(result.pixels.get());
                ok = static_cast<bool>(result);
                break;
            }
            case Libpng:
                ok = decodeLibpng(input->file, libpngPixels, rows);
                break;
            case Spng:
                ok = decodeSpng(input->file, spngPixels);
                break;
            case Stb:
                ok = decodeStb(input->file, nullptr);
                break;
            }
            auto t1 = Clock::now();
            if (!ok) {
                state.SkipWithError("decoding failed");
                return;
            }
            best[which] = std::min(best[which], t1 - t0);
        }
        ++turn;
    }
    auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    for (int peer = Libpng; peer < kDecoders; ++peer)
        bench::reportAgainstPeer(state, kPeerNames[peer], "Mpix/s", double(input->pixels),
                                 seconds(best[Ours]), seconds(best[peer]));
}

} // namespace

int main(int argc, char** argv) {
    if (!bench::initialise(&argc, argv))
        return 1;

    static std::vector<Input> inputs;
    Bytes palette = {32, 32, 32, 48, 80, 160, 64, 112, 192, 80, 144, 224, 240, 192, 64, 16, 16, 16};
    Bytes alpha = {0, 255, 255, 255, 200, 255};
    const std::vector<bench::Sprite> sprites = bench::bundleSprites(KROX_BUNDLE_DIR);
    for (int size : {128, 512, 1024}) {
        std::string s = std::to_string(size);
        std::size_t pixels = static_cast<std::size_t>(size) * size;
        inputs.push_back({"photograph_rgb/" + s,
                          encode(size, size, PNG_COLOR_TYPE_RGB, bench::photograph(size, size, 3)), pixels});
    }
    for (int size : {64, 256, 512}) {
        std::size_t pixels = static_cast<std::size_t>(size) * size;
        inputs.push_back({"ui_palette/" + std::to_string(size),
                          encode(size, size, PNG_COLOR_TYPE_PALETTE, flatIndexed(size), palette, alpha),
                          pixels});
    }
    for (int size : {256, 512, 1024}) {
        int height = 0;
        Bytes sheet = bench::spriteSheet(sprites, size, size, height);
        if (height == 0) {
            std::fprintf(stderr, "bench_png: no sprites in %s\n", KROX_BUNDLE_DIR);
            return 1;
        }
        inputs.push_back({"sprites_rgba/" + std::to_string(size) + "x" + std::to_string(height),
                          encode(size, height, PNG_COLOR_TYPE_RGBA, sheet),
                          static_cast<std::size_t>(size) * static_cast<std::size_t>(height)});
    }
    for (const Input& input : inputs)
        benchmark::RegisterBenchmark(("png/" + input.name).c_str(), decodeAll, &input)
            ->Unit(benchmark::kMicrosecond);
    return bench::runAndSummarise("PNG decoding", "files");
}
