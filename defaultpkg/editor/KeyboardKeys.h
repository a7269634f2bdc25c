#pragma once
// The keys of the created-wrestler editor's name keyboard: 31 cells, 11 per row, each
// the character it types; a 0 cell types nothing (cell 10 deletes, cells 20 and 21
// confirm). The game's KEY_IDS and the bundle builder's glyph check share this list.
//
// This header holds characters only; it includes nothing of the runtime.

// clang-format off
#define KROX_KEY_IDS                                                                                         \
    u'Q', u'W', u'E', u'R', u'T', u'Y', u'U', u'I', u'O', u'P', 0,                                           \
    u'A', u'S', u'D', u'F', u'G', u'H', u'J', u'K', u'L', 0, 0,                                              \
    u'Z', u'X', u'C', u'V', u'B', u'N', u'M', u'.', u'-'
// clang-format on
