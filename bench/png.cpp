// PNG decoding speed against libpng on the same files in the same run. Each benchmark
// decodes one file with both decoders in alternation (ours to ARGB ints, libpng to
// RGBA bytes with the palette and tRNS expanded) and reports both speeds and their
// ratio (libpng time / our time, above 1 is faster); a summary line follows.
//
// Files: photo-like RGB and RGBA (gradients, noise, shapes) and flat UI art (palette
// with transparency, and RGBA with soft edges), 64 × 64 to 512 × 512, written by
// libpng with its default filters and compression.

#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <random>
#include <string>
#include <vector>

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

// Soft lighting over a few objects, with sensor noise: hard for every filter.
Bytes photo(int size, int channels) {
    std::mt19937 rng(static_cast<unsigned>(size * channels));
    Bytes samples;
    samples.reserve(static_cast<std::size_t>(size) * size * channels);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double u = double(x) / size, v = double(y) / size;
            double light = 0.6 + 0.4 * std::sin(u * 3.1 + v * 1.7);
            bool ball = (u - 0.35) * (u - 0.35) + (v - 0.55) * (v - 0.55) < 0.05;
            bool post = u > 0.7 && u < 0.78;
            double r = ball ? 210 : post ? 90 : 120 + 80 * v;
            double g = ball ? 60 : post ? 90 : 100 + 60 * u;
            double b = ball ? 50 : post ? 110 : 140 - 50 * v;
            int noise = int(rng() % 9) - 4;
            for (double c : {r, g, b})
                samples.push_back(static_cast<std::uint8_t>(std::clamp(int(c * light) + noise, 0, 255)));
            if (channels == 4)
                samples.push_back(static_cast<std::uint8_t>(u < 0.1 ? 255 * u / 0.1 : 255));
        }
    return samples;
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

Bytes flatRgba(int size) {
    static const std::uint32_t colours[] = {0xFF202020, 0xFF3050A0, 0xFF4070C0,
                                            0xFF5090E0, 0xFFF0C040, 0xFF101010};
    Bytes samples;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint32_t c = colours[uiColour(x, y, size)];
            int edge = std::min({x, y, size - 1 - x, size - 1 - y});
            std::uint32_t a = edge < 8 ? static_cast<std::uint32_t>(edge * 32) : 255;
            samples.insert(samples.end(),
                           {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                            static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(a)});
        }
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

struct Input {
    std::string name;
    Bytes file;
    std::size_t pixels;
};

void decodeBoth(benchmark::State& state, const Input* input) {
    Bytes rgba;
    std::vector<png_bytep> rows;
    PngDecoder::Result check = PngDecoder::decode(input->file.data(), input->file.size());
    if (!check || !decodeLibpng(input->file, rgba, rows)) {
        state.SkipWithError("decoding failed");
        return;
    }
    for (std::size_t i = 0; i < input->pixels; ++i) {
        const std::uint8_t* p = rgba.data() + 4 * i;
        std::uint32_t expected = static_cast<std::uint32_t>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
        if (static_cast<std::uint32_t>(check.pixels[static_cast<int>(i)]) != expected) {
            state.SkipWithError("pixels differ from libpng's");
            return;
        }
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        PngDecoder::Result result = PngDecoder::decode(input->file.data(), input->file.size());
        benchmark::DoNotOptimize(result.pixels.get());
        auto t1 = Clock::now();
        // A new pixel buffer per file, as ours makes one.
        Bytes fresh;
        bool ok = decodeLibpng(input->file, fresh, rows);
        benchmark::DoNotOptimize(fresh.data());
        auto t2 = Clock::now();
        if (!result || !ok) {
            state.SkipWithError("decoding failed");
            return;
        }
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    bench::reportAgainstPeer(
        state, input->name, "libpng", "Mpix/s", double(input->pixels) * double(state.iterations()),
        std::chrono::duration<double>(ours).count(), std::chrono::duration<double>(theirs).count());
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    std::vector<Input> inputs;
    Bytes palette = {32, 32, 32, 48, 80, 160, 64, 112, 192, 80, 144, 224, 240, 192, 64, 16, 16, 16};
    Bytes alpha = {0, 255, 255, 255, 200, 255};
    for (int size : {64, 128, 256, 512}) {
        std::string s = std::to_string(size);
        std::size_t pixels = static_cast<std::size_t>(size) * size;
        inputs.push_back({"photo_rgb/" + s, encode(size, size, PNG_COLOR_TYPE_RGB, photo(size, 3)), pixels});
        inputs.push_back(
            {"photo_rgba/" + s, encode(size, size, PNG_COLOR_TYPE_RGBA, photo(size, 4)), pixels});
        inputs.push_back({"ui_palette/" + s,
                          encode(size, size, PNG_COLOR_TYPE_PALETTE, flatIndexed(size), palette, alpha),
                          pixels});
        inputs.push_back({"ui_rgba/" + s, encode(size, size, PNG_COLOR_TYPE_RGBA, flatRgba(size)), pixels});
    }
    for (const Input& input : inputs)
        benchmark::RegisterBenchmark(("png/" + input.name).c_str(), decodeBoth, &input)
            ->Unit(benchmark::kMicrosecond);
    return bench::runAndSummarise("PNG decoding vs libpng (libpng time / ours)", "files");
}
