#pragma once
// [SECTION] Statics: roster.
// The look of the 17 built-in characters: rows 2i and 2i + 1 are character i's
// RosterEntry, a header {SubmeshMask, preview scale} and its TexturePieceList. Bit k + 1
// of a mask draws submesh k. A wrestler set up as a character holds its pieces row
// itself, so nothing writes into these rows. Entry format: StaticLists.h.

#define KROX_STATICS_ROSTER(X, RUN)                                                                          \
    X(Array<Array<std::int32_t>>, CHARACTERS,                                                                \
      rowsOf(/* 0 */ arrayOf(0x04116810, 99), pieces(0, 9, 10, 22, 44, 45, 79, 80, 28, 40, 68),              \
             /* 1 */ arrayOf(0x02115102, 96), pieces(0, 9, 12, 22, 46, 33, 76),                              \
             /* 2 */ arrayOf(0x0211C804, 95), pieces(2, 9, 14, 26, 48, 31, 41, 42, 47, 75),                  \
             /* 3 */ arrayOf(0x02115108, 92), pieces(0, 9, 85, 44, tint(29, 0xB2994A), 36, 77, 72),          \
             /* 4 */ arrayOf(0x0211C104, 98), pieces(0, 9, 16, 22, 44, 28, 35, 45, 81, 71, 74),              \
             /* 5 */ arrayOf(0x04185210, 98),                                                                \
             pieces(0, 9, 17, 6, tint(24, 0x593821), 44, 28, 38, 45, 81, 79, 80, 74),                        \
             /* 6 */ arrayOf(0x02115204, 101), pieces(0, 9, 18, 4, 49, 24, 78, 44, 45, 31, 37, 73),          \
             /* 7 */ arrayOf(0x08116120, 104), pieces(1, 9, 11, 3, 34, 51, 79, 81, 44, 45, 69),              \
             /* 8 */ arrayOf(0x02415204, 99), pieces(0, 9, 13, 79, 80, 31, 39, 48, 47, 55, 76, 70),          \
             /* 9 */ arrayOf(0x02115104, 99), pieces(2, 9, 19, 7, 25, 32, 44, 81, 45, 79, 80),               \
             /* 10 */ arrayOf(0x02115108, 97), pieces(0, 9, 15, 5, 24, 30, 44, 75, 79, 80),                  \
             /* 11 */ arrayOf(0x02116108, 96),                                                               \
             pieces(1, 9, 22, 3, 44, 45, tint(31, 0x353929), 58, tint(49, 0xCCCCCC), 80, 78),                \
             /* 12 */ arrayOf(0x08116240, 102),                                                              \
             pieces(tint(1, 0x395939), tint(9, 0x395939), tint(24, 0x0E210E), tint(3, 0x0E210E), 44, 45,     \
                    tint(33, 0x442233), 57),                                                                 \
             /* 13 */ arrayOf(0x02115104, 92),                                                               \
             pieces(tint(0, 0x321E1C), tint(9, 0x321E1C), tint(22, 0x330000), 44, 45, 32, 63, 81, 74),       \
             /* 14 */ arrayOf(0x02815104, 97),                                                               \
             pieces(tint(0, 0x111111), tint(9, 0x111111), tint(22, 0x330000), 43, tint(44, 0xCFCFC9),        \
                    tint(45, 0xCFCFC9), 54, tint(81, 0xCFCFC9), 84, 86),                                     \
             /* 15 */ arrayOf(0x02815408, 89),                                                               \
             pieces(tint(0, 0xBE907C), tint(9, 0xBE907C), tint(8, 0x471C0A), tint(22, 0x471C0A), 44,         \
                    tint(29, 0x223112), 37, tint(80, 0x223112), tint(78, 0x223112)),                         \
             /* 16 */ arrayOf(0x08116820, 89),                                                               \
             pieces(tint(2, 0xB69365), tint(9, 0xB69365), tint(23, 0x130704), tint(44, 0x5E0D07), 62,        \
                    tint(28, 0xCFCFC9))))
