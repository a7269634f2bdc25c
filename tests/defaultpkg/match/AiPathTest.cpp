// The computer's path search, exhaustively over every start and end cell of the 13 x 13
// grid: every search ends with a path of neighbouring cells from the end back to the
// start that never changes kind diagonally nor joins floor and corner, so paths from
// the floor into the ring cross at a side cell. Also the cheapest open cell, the
// player's cell, the search redone only on a change, and an end cell that cannot be
// reached.

#include <gtest/gtest.h>

#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/match/OpponentAi.h"
#include "defaultpkg/match/Wrestler.h"

namespace {

using A = defaultpkg::AppZEBKROX;
namespace ai = defaultpkg::ai;
namespace Cell = defaultpkg::ai::Cell;

int cell(int row, int column) {
    return row * 13 + column;
}
int rowOf(int c) {
    return c / 13;
}
int columnOf(int c) {
    return c % 13;
}
int kind(int c) {
    return ai::arenaCellKinds()[c];
}
bool diagonal(int a, int b) {
    return rowOf(a) != rowOf(b) && columnOf(a) != columnOf(b);
}
// A side cell at the ring's edge: row or column 3 or 9, the other 5-7.
bool ringSide(int c) {
    const int r = rowOf(c), k = columnOf(c);
    const auto edge = [](int v) { return v == 3 || v == 9; };
    const auto middle = [](int v) { return v >= 5 && v <= 7; };
    return (edge(r) && middle(k)) || (edge(k) && middle(r));
}

class AiPathTest : public ::testing::Test {
protected:
    void SetUp() override { defaultpkg::StaticData::__clinit(); }
    void TearDown() override { defaultpkg::StaticData::__clfinalize(); }

    static std::vector<int> path() {
        std::vector<int> p;
        for (int i = 0; i < A::aiPathCount; ++i)
            p.push_back(A::aiPath[i]);
        return p;
    }
    // What is wrong with the path from start to end; empty when nothing.
    static std::string fault(int start, int end) {
        const std::vector<int> p = path();
        if (p.empty() || p.front() != end || p.back() != start)
            return "does not run from the end to the start";
        if (start == end && p.size() != 1)
            return "more than one cell from a cell to itself";
        for (size_t i = 0; i + 1 < p.size(); ++i) {
            const int a = p[i], b = p[i + 1];
            if (std::abs(rowOf(a) - rowOf(b)) > 1 || std::abs(columnOf(a) - columnOf(b)) > 1 || a == b)
                return "cells " + std::to_string(a) + " and " + std::to_string(b) + " are no neighbours";
            if (kind(a) != kind(b) && diagonal(a, b))
                return "a diagonal step changes kind at " + std::to_string(a);
            if ((kind(a) == Cell::FLOOR && kind(b) == Cell::CORNER) ||
                (kind(a) == Cell::CORNER && kind(b) == Cell::FLOOR))
                return "a step joins floor and corner at " + std::to_string(a);
        }
        // From the floor into the ring: the first cell off the floor is a side cell.
        if (kind(start) == Cell::FLOOR && A::aiIsGridIndexInsideRing(end)) {
            size_t i = p.size() - 1;
            while (kind(p[i]) == Cell::FLOOR)
                --i;
            if (!ringSide(p[i]))
                return "enters the ring at " + std::to_string(p[i]);
        }
        return {};
    }
};

TEST_F(AiPathTest, EveryStartToEveryEnd) {
    int faults = 0;
    for (int start = 0; start < 169; ++start) {
        for (int end = 0; end < 169; ++end) {
            // The player stands elsewhere.
            A::player->gridIndex = start != 0 && end != 0 ? 0 : start != 168 && end != 168 ? 168 : 84;
            A::aiFindPath(start, end);
            const std::string f = fault(start, end);
            if (!f.empty() && ++faults <= 10)
                ADD_FAILURE() << "from " << start << " to " << end << ": " << f;
        }
    }
    EXPECT_EQ(faults, 0);
}

TEST_F(AiPathTest, ShapesOfPaths) {
    A::player->gridIndex = 0;
    // A straight line along a row of floor cells.
    A::aiFindPath(cell(0, 12), cell(0, 2));
    EXPECT_EQ(path(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // From the floor beside a corner into the ring: around to the side, never over the
    // corner post.
    A::aiFindPath(cell(2, 2), cell(4, 4));
    const std::vector<int> p = path();
    ASSERT_GE(p.size(), 3u);
    for (int c : p)
        EXPECT_NE(kind(c), Cell::CORNER) << c;
    // Start equal to end: the one cell.
    A::aiFindPath(cell(6, 6), cell(6, 6));
    EXPECT_EQ(path(), (std::vector<int>{cell(6, 6)}));
    EXPECT_EQ(A::aiPathStartIndex, cell(6, 6));
    EXPECT_EQ(A::aiPathEndIndex, cell(6, 6));
    EXPECT_EQ(A::aiPathTargetX, 6);
    EXPECT_EQ(A::aiPathTargetY, 6);
}

// A step into the player's cell costs ten times as much, so the path goes round him,
// unless he stands on the target.
TEST_F(AiPathTest, ThePlayersCellIsAvoidedUnlessItIsTheTarget) {
    A::player->gridIndex = cell(0, 5);
    A::aiPathTargetIndex = cell(0, 2);
    A::aiFindPath(cell(0, 8), cell(0, 2));
    for (int c : path())
        EXPECT_NE(c, cell(0, 5));
    A::player->gridIndex = cell(0, 2);
    A::aiFindPath(cell(0, 8), cell(0, 2));
    EXPECT_EQ(path(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(AiPathTest, TheCheapestOpenCellIsTheEarliestOfTheCheapest) {
    A::aiPathCount = 4;
    const int open[] = {10, 11, 12, 13};
    const int costs[] = {50, 40, 60, 40};
    for (int i = 0; i < 4; ++i) {
        A::aiPath[i] = open[i];
        A::aiPathCosts[open[i]] = costs[i];
        A::aiGridStatus[open[i]] = 1;
    }
    EXPECT_EQ(A::aiFindCheapestFromOpenList(), 11);
    EXPECT_EQ(A::aiGridStatus[11], 2);
    EXPECT_EQ(A::aiPathCount, 3);
    EXPECT_EQ(A::aiPath[1], 13) << "the last entry takes the taken one's place";
    EXPECT_EQ(A::aiFindCheapestFromOpenList(), 13);
    EXPECT_EQ(A::aiFindCheapestFromOpenList(), 10);
    EXPECT_EQ(A::aiFindCheapestFromOpenList(), 12);
    EXPECT_EQ(A::aiFindCheapestFromOpenList(), -1);
}

TEST_F(AiPathTest, TheSearchIsRedoneOnlyWhenTheTargetOrTheComputersCellChanged) {
    A::player->gridIndex = 0;
    A::opponent->gridIndex = cell(6, 6);
    A::aiPathTargetIndex = cell(6, 12);
    A::aiUpdatePath();
    EXPECT_EQ(A::aiPath[0], cell(6, 12));
    EXPECT_EQ(A::aiPath[A::aiPathCount - 1], cell(6, 6));

    A::aiPathCount = 0; // marks the last result
    A::aiUpdatePath();
    EXPECT_EQ(A::aiPathCount, 0) << "nothing changed: no search";
    A::aiPathTargetIndex = cell(12, 12);
    A::aiUpdatePath();
    ASSERT_GT(A::aiPathCount, 0);
    EXPECT_EQ(A::aiPath[0], cell(12, 12));
    A::aiPathCount = 0;
    A::opponent->gridIndex = cell(6, 7);
    A::aiUpdatePath();
    ASSERT_GT(A::aiPathCount, 0);
    EXPECT_EQ(A::aiPath[A::aiPathCount - 1], cell(6, 7));
}

// On a kind table where the end cannot be reached (a corner cell alone on the floor)
// the search stops when nothing is left open: the computer keeps to its own cell.
TEST_F(AiPathTest, AnEndThatCannotBeReachedLeavesThePathAtTheStart) {
    ai::CellKinds walled = ai::arenaCellKinds();
    walled[cell(0, 0)] = Cell::CORNER;
    A::player->gridIndex = cell(12, 12);
    EXPECT_FALSE(ai::searchPath(cell(6, 6), cell(0, 0), walled));
    EXPECT_EQ(path(), (std::vector<int>{cell(6, 6)}));
    for (int c = 0; c < 169; ++c) {
        if (c != cell(0, 0)) {
            EXPECT_EQ(A::aiGridStatus[c], 2) << "every reachable cell closed: " << c;
        }
    }
    // The same search on the arena reaches it.
    EXPECT_TRUE(ai::searchPath(cell(6, 6), cell(0, 0), ai::arenaCellKinds()));
    EXPECT_EQ(A::aiPath[0], cell(0, 0));
}

} // namespace
