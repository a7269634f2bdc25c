#pragma once
// [SECTION] Statics: created-wrestler catalogues.
// One row per choice of the editor: word 0 the SubmeshMask fragment (in BODY_TYPES a
// mask of bits to keep), then 0 to 3 texture piece ids. FACIAL_HAIR_MASKS has one word
// per face, clearing the facial-hair submeshes of the other two face shapes.
// Entry format: StaticLists.h.

#define KROX_STATICS_CAW_CATALOGUES(X, RUN)                                                                  \
    X(Array<Array<std::int32_t>>, BODY_TYPES,                                                                \
      rowsOf(arrayOf(0xF3FFFF0F, 2), arrayOf(0xF5FFFF1B, 0), arrayOf(0xF9FFFFE1, 1)))                        \
    X(Array<std::int32_t>, FACIAL_HAIR_MASKS, arrayOf(0xFEDFFFFF, 0xFFCFFFFF, 0xFEEFFFFF))                   \
    X(Array<Array<std::int32_t>>, FACES, rowsOf(arrayOf(0x5000, 9), arrayOf(0x6000, 9), arrayOf(0xC000, 9))) \
    X(Array<Array<std::int32_t>>, SHIRTS,                                                                    \
      rowsOf(arrayOf(0xE000000, 49), arrayOf(0xE000000), arrayOf(0xE000000, 51), arrayOf(0xE000000, 50),     \
             arrayOf(0xE000000, 52), arrayOf(0xE000000, 52, 53), arrayOf(0xE000000, 52, 54)))                \
    X(Array<Array<std::int32_t>>, PANTS,                                                                     \
      rowsOf(arrayOf(0x34, 34), arrayOf(0x34, 28), arrayOf(0x34, 32, 35), arrayOf(0x34, 31),                 \
             arrayOf(0x34, 31, 41), arrayOf(0x42, 33), arrayOf(0x88, 29), arrayOf(0x88, 30),                 \
             arrayOf(0x34, 31, 43)))                                                                         \
    X(Array<Array<std::int32_t>>, FOOTWEARS,                                                                 \
      rowsOf(arrayOf(0, 46), arrayOf(0, 44), arrayOf(0, 44, 45), arrayOf(0, 48, 47)))                        \
    X(Array<Array<std::int32_t>>, MASKS,                                                                     \
      rowsOf(arrayOf(0), arrayOf(0, 82), arrayOf(0, 83), arrayOf(0, 84, 86)))                                \
    X(Array<Array<std::int32_t>>, PADS,                                                                      \
      rowsOf(arrayOf(0), arrayOf(0, 79, 80), arrayOf(0, 79, 80, 81), arrayOf(0, 81)))                        \
    X(Array<Array<std::int32_t>>, GLOVES,                                                                    \
      rowsOf(arrayOf(0), arrayOf(0, 78), arrayOf(0, 76), arrayOf(0, 74), arrayOf(0, 75)))                    \
    X(Array<Array<std::int32_t>>, HAIRS,                                                                     \
      rowsOf(arrayOf(0x800, 23), arrayOf(0x100, 21), arrayOf(0x100, 22), arrayOf(0x400, 26), arrayOf(0x100), \
             arrayOf(0x800, 27), arrayOf(0x200, 24)))                                                        \
    X(Array<Array<std::int32_t>>, FACIAL_HAIRS,                                                              \
      rowsOf(arrayOf(0x1310000), arrayOf(0x1310000, 7), arrayOf(0x1310000, 3), arrayOf(0x1340000, 4),        \
             arrayOf(0x1340000, 5), arrayOf(0x1380000, 6), arrayOf(0x1310000, 8), arrayOf(0x820000, 8, 6)))  \
    X(Array<Array<std::int32_t>>, TATTOO_LEFT_ARM, rowsOf(arrayOf(0), arrayOf(0, 63), arrayOf(0, 66)))       \
    X(Array<Array<std::int32_t>>, TATTOO_RIGHT_ARM, rowsOf(arrayOf(0), arrayOf(0, 65), arrayOf(0, 67)))      \
    X(Array<Array<std::int32_t>>, TATTOO_BACK,                                                               \
      rowsOf(arrayOf(0), arrayOf(0, 56), arrayOf(0, 61), arrayOf(0, 62)))                                    \
    X(Array<Array<std::int32_t>>, TATTOO_FRONT,                                                              \
      rowsOf(arrayOf(0), arrayOf(0, 57), arrayOf(0, 60, 59), arrayOf(0, 64), arrayOf(0, 58)))
