// Texture pieces drawn into the shared texture buffer: a texture is started with its
// resource, size and kind, then its pieces are drawn one call each. The entries are
// read from the texture resource one at a time into resourceBuffer and handed to the
// decoder of content/TexDecoder.h, which owns the palette, tint and run rules and
// trusts nothing in the bytes. Also: appending a catalogue item's pieces to a list.

#include <algorithm>
#include <cstring>

#include "defaultpkg/content/TexDecoder.h"
#include "defaultpkg/match/MatchLocal.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

constexpr std::int32_t KNEE_PADS = 81;
// Catalogue pieces the game never tints, and the one it always draws white.
constexpr std::int32_t OWN_COLOURS[] = {35, 41, 43, 54};
constexpr std::int32_t WHITE_PIECE = 53;

const std::uint8_t* resourceBytes() {
    return reinterpret_cast<const std::uint8_t*>(A::resourceBuffer->elements);
}

// Says what is wrong with the whole texture resource, read once more for the check.
void checkTexturePieceFile(const A::Ref<A::String>& resource) {
    A::Ref<A::DataInputStream> in = A::openResourceStream(resource);
    if (in == nullptr)
        return;
    std::vector<std::uint8_t> bytes;
    auto block = A::Array<std::int8_t>::create(65536);
    for (int n; (n = in->read(block, 0, block->length)) > 0;)
        bytes.insert(bytes.end(), block->elements, block->elements + n);
    in->close();
    const std::string damage = texturePieceFileDamage(bytes.data(), bytes.size());
    if (!damage.empty())
        reportProblem(resource->toUtf8() + " is damaged (" + damage + "): its textures may lack pieces");
}

} // namespace

void AppZEBKROX::initTexturePieces(Ref<String> resource, bool alpha, std::int32_t size) {
    skipKneePads = false;
    textureBufferAlpha = alpha;
    if (alpha) {
        const std::int64_t bytes =
            std::min<std::int64_t>(std::int64_t(size) * size * 4, textureBuffer->length);
        if (bytes > 0)
            std::memset(textureBuffer->elements, 0, static_cast<std::size_t>(bytes));
    }
    texturePieceIndex = 0;
    textureSize = size;
    if (loadedTexturePieces != nullptr && resource != nullptr && resource->equals(loadedTexturePieces))
        return;
    loadedTexturePieces = resource;
    const std::int32_t length = loadResourceToResourceBuffer(resource, 0, false);
    if (length < 0)
        reportProblem(resource->toUtf8() + " cannot be read: its textures are drawn without pieces");
    else if (firstCheckOf(resource->toUtf8()))
        checkTexturePieceFile(resource);
    const std::int32_t count = std::max(length, 0) / 2;
    texturePieceIndices = Array<std::int16_t>::create(count);
    const std::uint8_t* bytes = resourceBytes();
    for (std::int32_t i = 0; i < count; ++i)
        texturePieceIndices[i] = static_cast<std::int16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
}

void AppZEBKROX::loadTexturePiece(std::int32_t piece, std::int32_t tint) {
    if (skipKneePads && piece == KNEE_PADS)
        return;
    if (texturePieceIndices == nullptr || piece < 0 || piece >= texturePieceIndices->length)
        return;
    const std::int32_t first = static_cast<std::uint16_t>(texturePieceIndices[piece]);
    std::int32_t length = loadResourceToResourceBuffer(loadedTexturePieces, first, false);
    TexturePiecePalette palette;
    if (length <= 0 ||
        !readTexturePiecePalette(resourceBytes(), static_cast<std::size_t>(length), tint, palette))
        return;
    std::copy(palette.colours, palette.colours + 256, texturePalette->elements);
    const TextureTarget target{reinterpret_cast<std::uint8_t*>(textureBuffer->elements),
                               static_cast<std::size_t>(textureBuffer->length), textureSize,
                               textureBufferAlpha};
    for (std::int32_t j = 1; j <= palette.blockCount; ++j) {
        length = loadResourceToResourceBuffer(loadedTexturePieces, first + j, false);
        if (length <= 0)
            return;
        drawTexturePieceBlock(resourceBytes(), static_cast<std::size_t>(length), palette, target);
    }
}

std::int32_t AppZEBKROX::appendCawTexturePieces(Array<Array<std::int32_t>> catalogue, std::int32_t item,
                                                Array<std::int32_t> list, std::int32_t position,
                                                std::int32_t tint) {
    const Array<std::int32_t>& row = catalogue[std::min(item, catalogue->length - 1)];
    for (std::int32_t i = 1; i < row->length; ++i) {
        const std::int32_t piece = row[i];
        std::int32_t pieceTint = tint;
        if (std::find(std::begin(OWN_COLOURS), std::end(OWN_COLOURS), piece) != std::end(OWN_COLOURS))
            pieceTint = -1;
        else if (piece == WHITE_PIECE)
            pieceTint = 0xFFFFFF;
        list[position] = piece;
        list[position + 1] = pieceTint;
        position += 2;
    }
    return position;
}

} // namespace defaultpkg
