#pragma once
// Image inputs of the decoding benchmarks, as 8-bit samples (rows top first, RGB or
// RGBA interleaved):
//   photograph   a made photograph: a lit scene of sky, ground and rounded objects
//                with texture of every scale (fractal noise whose amplitude falls
//                with frequency, as in natural images) and sensor noise in every
//                channel. Like a camera's picture it compresses poorly: long matches
//                are rare and most of the data is literals.
//   spriteSheet  the game's own art: every PNG of the built sample bundle (sprites,
//                icons, glyph sheets, backgrounds) decoded, trimmed to its opaque part
//                and packed in rows, tallest first, into a sheet with transparent gaps,
//                as a game's texture atlas.
//
// Header-only: every bench/*.cpp is a program of its own.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "javax/microedition/lcdui/PngDecoder.h"

namespace bench {

using Bytes = std::vector<std::uint8_t>;

namespace detail {

// Smooth value noise on a lattice of `cells` × `cells` random values that wraps.
class ValueNoise {
public:
    ValueNoise(int cells, unsigned seed) : cells_(cells), values_(std::size_t(cells) * cells) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        for (float& v : values_)
            v = unit(rng);
    }
    // u, v in [0, 1).
    float at(float u, float v) const {
        float x = u * float(cells_), y = v * float(cells_);
        int x0 = int(x), y0 = int(y);
        float fx = x - float(x0), fy = y - float(y0);
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        auto value = [&](int i, int j) { return values_[std::size_t(j % cells_) * cells_ + i % cells_]; };
        float top = value(x0, y0) + (value(x0 + 1, y0) - value(x0, y0)) * fx;
        float bottom = value(x0, y0 + 1) + (value(x0 + 1, y0 + 1) - value(x0, y0 + 1)) * fx;
        return top + (bottom - top) * fy;
    }

private:
    int cells_;
    std::vector<float> values_;
};

inline Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

} // namespace detail

// A width × height photograph with 3 (RGB) or 4 (RGBA, opaque) channels.
inline Bytes photograph(int width, int height, int channels) {
    using detail::ValueNoise;
    // Texture of every scale: octave k has 4·2^k cells and amplitude 1/2^k·0.8.
    std::vector<ValueNoise> octaves;
    for (int k = 0; k < 7; ++k)
        octaves.emplace_back(4 << k, 11u + unsigned(k));
    ValueNoise tint(6, 97);
    std::mt19937 rng(5);
    std::normal_distribution<float> grain(0.0f, 1.0f);

    struct Blob {
        float x, y, rx, ry, r, g, b;
    };
    const Blob blobs[] = {{0.30f, 0.62f, 0.16f, 0.20f, 190, 70, 50},
                          {0.62f, 0.70f, 0.10f, 0.14f, 70, 110, 60},
                          {0.80f, 0.55f, 0.07f, 0.30f, 120, 110, 100},
                          {0.48f, 0.40f, 0.05f, 0.05f, 230, 220, 180}};
    Bytes out;
    out.reserve(std::size_t(width) * height * channels);
    for (int y = 0; y < height; ++y) {
        const float v = (float(y) + 0.5f) / float(height);
        for (int x = 0; x < width; ++x) {
            const float u = (float(x) + 0.5f) / float(width);
            float texture = 0, amplitude = 0.8f;
            for (const ValueNoise& octave : octaves) {
                texture += amplitude * octave.at(u, v);
                amplitude *= 0.55f;
            }
            // Sky above a soft horizon, ground below, lit from the upper left.
            const float horizon = 0.45f + 0.04f * octaves[1].at(u, 0.3f);
            const float sky = std::clamp((horizon - v) * 25.0f + 0.5f, 0.0f, 1.0f);
            float r = sky * (150 + 60 * v) + (1 - sky) * (110 + 40 * texture);
            float g = sky * (180 + 40 * v) + (1 - sky) * (100 + 30 * texture);
            float b = sky * (225 - 20 * v) + (1 - sky) * (70 + 20 * texture);
            for (const Blob& blob : blobs) {
                float dx = (u - blob.x) / blob.rx, dy = (v - blob.y) / blob.ry;
                float d = dx * dx + dy * dy;
                float inside = std::clamp((1.0f - d) * 12.0f, 0.0f, 1.0f);
                float shade = 0.65f + 0.35f * std::clamp(-dx * 0.6f - dy * 0.8f, -1.0f, 1.0f);
                r += inside * (blob.r * shade * (1 + 0.15f * texture) - r);
                g += inside * (blob.g * shade * (1 + 0.15f * texture) - g);
                b += inside * (blob.b * shade * (1 + 0.15f * texture) - b);
            }
            const float light = 0.8f + 0.25f * (1 - u) * (1 - v) + 0.08f * tint.at(u, v);
            const float luma = 2.2f * grain(rng);
            const float sample[3] = {r * light + luma + 1.2f * grain(rng),
                                     g * light + luma + 1.0f * grain(rng),
                                     b * light + luma + 1.4f * grain(rng)};
            for (float s : sample)
                out.push_back(std::uint8_t(std::clamp(int(std::lround(s)), 0, 255)));
            if (channels == 4)
                out.push_back(255);
        }
    }
    return out;
}

// The PNGs inside the files of a bundle directory, decoded to RGBA and trimmed, tallest
// first.
struct Sprite {
    int width = 0, height = 0;
    Bytes rgba;
};
inline std::vector<Sprite> bundleSprites(const std::string& bundleDirectory) {
    using javax::microedition::lcdui::PngDecoder;
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(bundleDirectory))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<Sprite> sprites;
    for (const auto& path : files) {
        const Bytes data = detail::readFile(path);
        auto at = data.begin();
        while ((at = std::search(at, data.end(), std::begin(kSignature), std::end(kSignature))) !=
               data.end()) {
            // The file runs to the end of its IEND chunk.
            std::size_t start = std::size_t(at - data.begin()), end = start + 8;
            while (end + 12 <= data.size()) {
                std::uint32_t length = detail::be32(&data[end]);
                bool last = std::memcmp(&data[end + 4], "IEND", 4) == 0;
                end += 12 + std::size_t(length);
                if (last || end > data.size())
                    break;
            }
            end = std::min(end, data.size());
            PngDecoder::Result r = PngDecoder::decode(data.data() + start, end - start);
            if (r) {
                // Trimmed to its opaque part, as atlas packers do.
                int left = r.width, top = r.height, right = -1, bottom = -1;
                for (int y = 0; y < r.height; ++y)
                    for (int x = 0; x < r.width; ++x)
                        if (std::uint32_t(r.pixels[y * r.width + x]) >> 24) {
                            left = std::min(left, x);
                            right = std::max(right, x);
                            top = std::min(top, y);
                            bottom = std::max(bottom, y);
                        }
                if (right >= 0) {
                    Sprite s{right - left + 1, bottom - top + 1, {}};
                    s.rgba.reserve(std::size_t(s.width) * s.height * 4);
                    for (int y = top; y <= bottom; ++y)
                        for (int x = left; x <= right; ++x) {
                            auto p = std::uint32_t(r.pixels[y * r.width + x]);
                            s.rgba.insert(s.rgba.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8),
                                                         std::uint8_t(p), std::uint8_t(p >> 24)});
                        }
                    sprites.push_back(std::move(s));
                }
            }
            at += 8;
        }
    }
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](const Sprite& a, const Sprite& b) { return a.height > b.height; });
    return sprites;
}

// A width-wide RGBA sheet of the sprites packed in rows (tallest first, 2 transparent
// pixels apart), as tall as they need but at most maxHeight; sprites that do not fit
// are left out. Empty when there are none.
inline Bytes spriteSheet(const std::vector<Sprite>& sprites, int width, int maxHeight, int& height) {
    struct Place {
        const Sprite* sprite;
        int x, y;
    };
    std::vector<Place> placed;
    int x = 0, y = 0, rowHeight = 0;
    for (const Sprite& s : sprites) {
        if (s.width > width)
            continue;
        int nextX = x, nextY = y, nextRow = rowHeight;
        if (nextX + s.width > width) {
            nextX = 0;
            nextY = y + rowHeight + 2;
            nextRow = 0;
        }
        if (nextY + s.height > maxHeight)
            continue;
        placed.push_back({&s, nextX, nextY});
        x = nextX + s.width + 2;
        y = nextY;
        rowHeight = std::max(nextRow, s.height);
    }
    height = placed.empty() ? 0 : std::min(maxHeight, y + rowHeight);
    Bytes sheet(std::size_t(width) * height * 4, 0);
    for (const Place& p : placed)
        for (int row = 0; row < p.sprite->height; ++row)
            std::memcpy(&sheet[(std::size_t(p.y + row) * width + p.x) * 4],
                        &p.sprite->rgba[std::size_t(row) * p.sprite->width * 4],
                        std::size_t(p.sprite->width) * 4);
    return sheet;
}

} // namespace bench
