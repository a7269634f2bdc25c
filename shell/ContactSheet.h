#pragma once
// One picture of a run: frames side by side in reading order, each reduced and named
// under it, on dark grey. The headless game makes one of a script's captures
// (--contact-sheet), so a tour can be seen at a glance. The tiles are held by the C
// library (CLibraryAllocator.h): a run with a sheet measures the same own heap as one
// without.

#include <string>

#include "platform/CLibraryAllocator.h"
#include "platform/FrameGrabber.h"

namespace shell {

class ContactSheet {
public:
    // `columns` tiles to a row; each tile pixel the mean of `shrink` x `shrink` frame pixels.
    explicit ContactSheet(int columns = 4, int shrink = 2) : columns_(columns), shrink_(shrink) {}

    // A copy of the frame, reduced, to be shown with its label.
    void add(const std::string& label, const host::Frame& frame);
    bool empty() const { return tiles_.empty(); }
    // The tiles in cells as large as the largest, `kGap` pixels apart and from the edges,
    // each with `kLabelHeight` rows under it for its label in the text system's font
    // (no labels when it has none). Opaque.
    host::Frame render() const;

    static constexpr int kGap = 8;
    static constexpr int kLabelHeight = 18;
    static constexpr std::uint32_t kBackground = 0xFF202020;
    static constexpr std::uint32_t kLabelColour = 0xFFE0E0E0;

private:
    struct Tile {
        host::CLibraryString label;
        int width = 0, height = 0;
        host::CLibraryVector<std::uint8_t> rgba; // as host::Frame's
    };
    int columns_;
    int shrink_;
    host::CLibraryVector<Tile> tiles_;
};

} // namespace shell
