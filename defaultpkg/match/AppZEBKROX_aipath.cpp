// The computer's path search over the 13 x 13 grid: a best-first search from the
// computer's cell to its target cell, redone only when either changed. Cells are
// floor, ring corner or ring; a step may not change kind diagonally nor join floor and
// corner, so a path from the floor enters the ring over a side, never at a corner.
// During a search aiPath is the open list; afterwards it runs from the end cell back
// to the start cell.

#include "defaultpkg/match/MatchLocal.h"
#include "defaultpkg/match/OpponentAi.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

constexpr std::int32_t GRID = 13;
constexpr std::int32_t RING_FIRST = 3, RING_LAST = 9;
constexpr std::int32_t UNVISITED = 0, OPEN = 1, CLOSED = 2;
constexpr std::int32_t NO_PARENT = -1;
constexpr std::int32_t STRAIGHT = 10, DIAGONAL = 14;
// A straight step between floor and ring or between ring and corner.
constexpr std::int32_t KIND_CHANGE_FACTOR = 6;
// A step into the player's cell, unless it is the target.
constexpr std::int32_t PLAYER_FACTOR = 10;

constexpr ai::CellKinds makeArenaKinds() {
    ai::CellKinds kinds{};
    const std::int32_t corners[][2] = {{3, 3}, {3, 4}, {4, 3}, {3, 8}, {3, 9}, {4, 9},
                                       {8, 3}, {9, 3}, {9, 4}, {8, 9}, {9, 8}, {9, 9}};
    for (std::int32_t r = 0; r < GRID; ++r)
        for (std::int32_t c = 0; c < GRID; ++c)
            kinds[r * GRID + c] = r >= RING_FIRST && r <= RING_LAST && c >= RING_FIRST && c <= RING_LAST
                                      ? ai::Cell::RING
                                      : ai::Cell::FLOOR;
    for (const auto& rc : corners)
        kinds[rc[0] * GRID + rc[1]] = ai::Cell::CORNER;
    return kinds;
}

constexpr ai::CellKinds ARENA_KINDS = makeArenaKinds();

bool floorAndCorner(std::int32_t a, std::int32_t b) {
    return (a == ai::Cell::FLOOR && b == ai::Cell::CORNER) || (a == ai::Cell::CORNER && b == ai::Cell::FLOOR);
}

// Diagonal distance to the target cell, each diagonal pair costing 14.
std::int32_t heuristic(std::int32_t row, std::int32_t column) {
    const std::int32_t dx = A::abs(column - A::aiPathTargetX);
    const std::int32_t dy = A::abs(row - A::aiPathTargetY);
    const std::int32_t lo = A::min(dx, dy);
    const std::int32_t hi = A::max(dx, dy);
    return DIAGONAL * (lo / 2) + STRAIGHT * hi;
}

} // namespace

namespace ai {

const CellKinds& arenaCellKinds() {
    return ARENA_KINDS;
}

bool searchPath(std::int32_t start, std::int32_t end, const CellKinds& kinds) {
    A::aiPathTargetX = end % GRID;
    A::aiPathTargetY = end / GRID;
    for (std::int32_t c = 0; c < A::AI_GRID_CELLS; ++c) {
        A::aiGrid[c] = kinds[c];
        A::aiGridStatus[c] = UNVISITED;
        A::aiPathCosts[c] = 0;
    }
    A::aiPathCount = 1;
    A::aiPath[0] = start;
    A::aiPathStartIndex = start;
    A::aiPathEndIndex = end;
    A::aiPathParents[start] = NO_PARENT;

    A::aiFindWalkableGridLocations(start);
    A::aiPath[0] = A::aiPath[A::aiPathCount - 1];
    --A::aiPathCount;
    A::aiGridStatus[start] = CLOSED;

    // Until the end cell is closed; an empty open list means it cannot be reached.
    std::int32_t c = A::aiFindCheapestFromOpenList();
    do {
        if (c < 0)
            break;
        A::aiFindWalkableGridLocations(c);
        c = A::aiFindCheapestFromOpenList();
    } while (A::aiGridStatus[end] != CLOSED);

    A::aiPathCount = 0;
    if (A::aiGridStatus[end] != CLOSED) {
        // The wrestler stays where it is; its intention is weighed again next tick.
        A::aiPath[A::aiPathCount++] = start;
        return false;
    }
    for (std::int32_t cell = end; cell != NO_PARENT; cell = A::aiPathParents[cell])
        A::aiPath[A::aiPathCount++] = cell;
    return true;
}

} // namespace ai

void AppZEBKROX::aiFindPath(std::int32_t start, std::int32_t end) {
    const bool reached = ai::searchPath(start, end, ai::arenaCellKinds());
    KROX_ASSERT(reached, "aiFindPath: the end cell cannot be reached on the arena's grid");
    (void)reached;
}

void AppZEBKROX::aiUpdatePath() {
    if (aiPathTargetIndex == aiPathEndIndex && opponent->gridIndex == aiPathStartIndex)
        return;
    aiFindPath(opponent->gridIndex, aiPathTargetIndex);
}

void AppZEBKROX::aiFindWalkableGridLocations(std::int32_t cell) {
    const std::int32_t row = cell / GRID;
    const std::int32_t column = cell % GRID;
    const std::int32_t kind = aiGrid[cell];
    // Over the 3 x 3 block corners and edges alternate, so the flag flips at every
    // position, skipped ones included.
    bool diagonal = true;
    for (std::int32_t r = row - 1; r <= row + 1; ++r) {
        for (std::int32_t k = column - 1; k <= column + 1; ++k, diagonal = !diagonal) {
            if (r < 0 || r >= GRID || k < 0 || k >= GRID)
                continue;
            const std::int32_t n = r * GRID + k;
            if (n == cell || aiGridStatus[n] == CLOSED)
                continue;
            std::int32_t step = diagonal ? DIAGONAL : STRAIGHT;
            if (aiGrid[n] != kind) {
                if (diagonal || floorAndCorner(aiGrid[n], kind))
                    continue;
                step *= KIND_CHANGE_FACTOR;
            }
            if (n == player->gridIndex && n != aiPathTargetIndex)
                step *= PLAYER_FACTOR;
            // The stored cost already holds the cell's own heuristic: a best-first
            // search on accumulated values.
            const std::int32_t cost = aiPathCosts[cell] + 2 * step + heuristic(r, k);
            if (aiGridStatus[n] == UNVISITED) {
                aiGridStatus[n] = OPEN;
                aiPath[aiPathCount++] = n;
                aiPathParents[n] = cell;
                aiPathCosts[n] = cost;
            } else if (aiPathCosts[n] > cost) {
                aiPathCosts[n] = cost;
                aiPathParents[n] = cell;
            }
        }
    }
}

std::int32_t AppZEBKROX::aiFindCheapestFromOpenList() {
    if (aiPathCount == 0)
        return -1;
    std::int32_t best = 0;
    for (std::int32_t i = 1; i < aiPathCount; ++i)
        if (aiPathCosts[aiPath[i]] < aiPathCosts[aiPath[best]])
            best = i;
    const std::int32_t cell = aiPath[best];
    aiPath[best] = aiPath[--aiPathCount];
    aiGridStatus[cell] = CLOSED;
    return cell;
}

} // namespace defaultpkg
