// Texture pieces from outside: arbitrary .tex files drawn into RGB and RGBA targets.
// Input: an 8-byte prefix (piece u16 BE, tint u32 BE with a top byte of 0xFF meaning
// −1, texture size code, flags: bit 0 alpha, bit 1 skip the knee pads), then the file.
//
// The decoder: the chosen piece and then every piece of the index (up to 64) are drawn
// into a buffer of exactly the texture's size, so any write outside it is caught by the
// address sanitizer. The game: the same file as the bundle's "/character.tex", its
// index read by initTexturePieces and the same pieces drawn by loadTexturePiece from
// entries read one by one, as an RGB and as an RGBA texture in the game's buffer.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/content/TexDecoder.h"
#include "fuzz/Game.h"
#include "fuzz/Resources.h"

using defaultpkg::AppZEBKROX;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool initialized = [] {
        fuzz_support::initializeGameStatics();
        return true;
    }();
    (void)initialized;
    if (size < 8 || size > (1 << 20))
        return 0;
    const std::int32_t piece = data[0] << 8 | data[1];
    const std::uint32_t rawTint = std::uint32_t(data[2]) << 24 | data[3] << 16 | data[4] << 8 | data[5];
    const std::int32_t tint = (rawTint >> 24) == 0xFF ? -1 : static_cast<std::int32_t>(rawTint & 0xFFFFFF);
    static const std::int32_t kSizes[4] = {8, 16, 64, 128};
    const std::int32_t side = kSizes[data[6] % 4];
    const bool alpha = data[7] & 1;
    const bool skipKneePads = data[7] & 2;

    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side * (alpha ? 4 : 3));
    defaultpkg::TextureTarget target{pixels.data(), pixels.size(), side, alpha};
    defaultpkg::TexturePieceFile file(data + 8, size - 8);
    file.draw(piece, tint, target);
    for (std::size_t p = 0; p < file.pieceCount() && p < 64; ++p)
        file.draw(static_cast<std::int32_t>(p), tint, target);

    fuzz_support::writeResource("character.tex", data + 8, size - 8);
    AppZEBKROX::loadedTexturePieces = nullptr; // a new file under the same name
    for (bool rgba : {false, true}) {
        AppZEBKROX::initTexturePieces(AppZEBKROX::CHARACTER_TEXTURE_M3G, rgba, side);
        AppZEBKROX::skipKneePads = skipKneePads;
        AppZEBKROX::loadTexturePiece(piece, tint);
        for (std::int32_t p = 0; p < AppZEBKROX::texturePieceIndices->length && p < 64; ++p)
            AppZEBKROX::loadTexturePiece(p, tint);
    }
    return 0;
}
