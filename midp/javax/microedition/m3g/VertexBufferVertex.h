#pragma once
// The software vertex record: 21 signed 32-bit ints that the software path's vertex
// transformation and clipping write and the rasteriser (com::velmora::m3g::Filler)
// only reads. VertexBuffer names it VertexBuffer::Vertex. The clippers interpolate
// every int alike and the rasteriser reads fixed positions, so the record is an array
// addressed through the index names below, and their order is fixed.

namespace javax::microedition::m3g {

struct VertexBufferVertex {
    enum Index {
        color = 0,      // 0xAARRGGBB: vertex, default or lit colour
        reserved = 1,   // not used
        clipX = 2,      // x row sum of the screen transform, before division
        clipY = 3,      // y row sum
        clipZ = 4,      // z row sum, 12 fraction bits: 0 on the near plane, far x 4096 on the far one
        clipW = 5,      // w row sum, scaled so that clipX / clipW is in sixteenths of a pixel
        screenX = 6,    // x in sixteenths of a pixel
        screenY = 7,    // y in sixteenths of a pixel, down
        eyeNormalX = 8, // eye-space normal, length 256
        eyeNormalY = 9,
        eyeNormalZ = 10,
        eyeX = 11, // eye-space position
        eyeY = 12,
        eyeZ = 13,
        litRed = 14, // lighting accumulators, 8.8
        litGreen = 15,
        litBlue = 16,
        litAlpha = 17,
        fog = 18, // fog factor 0..65536, 65536 = no fog
        s = 19,   // texture coordinates of unit 0, 16.16; unit k would use 19 + k and 20 + k
        t = 20,
        INT_COUNT = 21
    };

    int value[INT_COUNT];

    int& operator[](int index) { return value[index]; }
    int operator[](int index) const { return value[index]; }
};

static_assert(sizeof(VertexBufferVertex) == 21 * sizeof(int), "the record is 21 packed ints");

} // namespace javax::microedition::m3g
