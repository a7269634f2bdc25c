// The computer's path grid: 13 x 13 cells over the arena, row-major (cell = row * 13 +
// column, column from x, row from y). Columns and rows 3-9 divide the ring square
// -34816..34816 into seven cells each; the others are 12288 wide and reach +-79872.
// Points convert to cells as ring points or as floor points; the path search over the
// grid is in AppZEBKROX_aipath.cpp.

#include <algorithm>

#include "defaultpkg/match/MatchLocal.h"

namespace defaultpkg {

namespace {

constexpr std::int32_t GRID = 13;
constexpr std::int32_t RING_FIRST = 3;
constexpr std::int32_t RING_LAST = 9;
constexpr std::int32_t RING_CELLS = 7;
constexpr std::int32_t RING_HALF = 34816;
constexpr std::int32_t FLOOR_HALF = 79872;
constexpr std::int32_t FLOOR_CELL = 12288;
// Beyond this on either axis a point given alone is a floor point.
constexpr std::int32_t RING_POINT_LIMIT = 40959;

std::int32_t ringCoordinate(std::int32_t v) {
    const std::int64_t c = RING_CELLS * (std::int64_t{v} + RING_HALF) / (2 * RING_HALF) + RING_FIRST;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(c, RING_FIRST, RING_LAST));
}

std::int32_t floorCoordinate(std::int32_t v) {
    const std::int64_t c = GRID * (std::int64_t{v} + FLOOR_HALF) / (2 * FLOOR_HALF);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(c, 0, GRID - 1));
}

bool inRingRange(std::int32_t c) {
    return c >= RING_FIRST && c <= RING_LAST;
}

std::int32_t cellCentre(std::int32_t c, bool ring) {
    if (ring) {
        const std::int32_t s = 2 * RING_HALF / RING_CELLS;
        return s * (c - RING_FIRST) - RING_HALF + s / 2;
    }
    return FLOOR_CELL * c - FLOOR_HALF + FLOOR_CELL / 2;
}

} // namespace

std::int32_t AppZEBKROX::aiConvertToGridIndex(std::int32_t x, std::int32_t y, bool ringPoint) {
    if (ringPoint)
        return ringCoordinate(y) * GRID + ringCoordinate(x);
    std::int32_t column = floorCoordinate(x);
    std::int32_t row = floorCoordinate(y);
    if (inRingRange(column) && inRingRange(row)) {
        // A floor point over the ring goes to the outside cell next to the ring on its
        // own side: the larger axis (the column on a tie) steps out, 0 counting as +.
        if (abs(x) >= abs(y))
            column = x < 0 ? RING_FIRST - 1 : RING_LAST + 1;
        else
            row = y < 0 ? RING_FIRST - 1 : RING_LAST + 1;
    }
    return row * GRID + column;
}

std::int64_t AppZEBKROX::aiConvertToVector(std::int32_t cell) {
    const std::int32_t column = cell % GRID;
    const std::int32_t row = cell / GRID;
    const bool ring = inRingRange(column) && inRingRange(row);
    return pack(cellCentre(column, ring), cellCentre(row, ring));
}

bool AppZEBKROX::aiIsGridIndexInsideRing(std::int32_t cell) {
    return inRingRange(cell % GRID) && inRingRange(cell / GRID);
}

void AppZEBKROX::aiSetTarget(std::int32_t cell) {
    aiPathTargetIndex = cell;
}

void AppZEBKROX::aiSetTarget(std::int32_t x, std::int32_t y) {
    const bool ringPoint = abs(x) <= RING_POINT_LIMIT && abs(y) <= RING_POINT_LIMIT;
    aiPathTargetIndex = aiConvertToGridIndex(x, y, ringPoint);
}

void AppZEBKROX::aiSetTarget(std::int32_t x, std::int32_t y, bool ringPoint) {
    aiPathTargetIndex = aiConvertToGridIndex(x, y, ringPoint);
}

} // namespace defaultpkg
