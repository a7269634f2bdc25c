// The match fixture's default tables 11 (animations), 14 (moves) and 16 (action states)
// are the sample bundle's: a test on the fixture sees the clips, moves and states the
// game plays. Over the sample's tables every move lands while both wrestlers are still
// in the states that perform and receive it.

#include <gtest/gtest.h>

#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/match/Wrestler.h"
#include "support/MatchTables.h"
#include "support/SampleGameTest.h"

namespace {

using A = defaultpkg::AppZEBKROX;
namespace Table = defaultpkg::Table;
using defaultpkg::Wrestler;
namespace Property = defaultpkg::WrestlerProperty;

class MatchTablesTest : public testing_support::SampleGameTest {};

TEST_F(MatchTablesTest, TheFixturesClipsMovesAndStatesAreTheBundles) {
    const testing_support::MatchTables defaults;
    const struct {
        int table;
        const testing_support::DatabaseFiles::Table& rows;
    } tables[] = {{Table::ANIMATIONS, defaults.animations},
                  {Table::MOVES, defaults.moves},
                  {Table::ACTION_STATES, defaults.actionStates}};
    for (const auto& t : tables) {
        ASSERT_EQ(A::_dbRowCounts[t.table] & 0xFFFF, static_cast<int>(t.rows.rows.size()))
            << "table " << t.table;
        for (std::size_t row = 0; row < t.rows.rows.size(); ++row)
            for (std::size_t column = 0; column < t.rows.widths.size(); ++column)
                EXPECT_EQ(A::readDatabase(t.table, static_cast<int>(row), static_cast<int>(column)),
                          t.rows.rows[row][column])
                    << "table " << t.table << " row " << row << " column " << column;
    }
}

// A move's delay, in ticks, is shorter than the state's length: the hit lands while the
// performer (every state whose table-16 move is set, armed and not) and the receiver
// (each move's receiving states) still show it.
TEST_F(MatchTablesTest, EveryMoveLandsBeforeItsStatesEnd) {
    Wrestler& p = *A::player;
    Wrestler& o = *A::opponent;
    auto ticks = [](int ms) { return ms * 36 / 1000; };
    auto delayOf = [&](int move) { return ticks(A::readDatabase(Table::MOVES, move, 0)); };
    // The length of state s for p in the circumstances given.
    auto lengthOf = [&](Wrestler& w, int s, bool armed, bool opponentArmed) {
        w.setState(Wrestler::STATE_STAND);
        w.opponent->setState(Wrestler::STATE_STAND);
        w.setProperty(Property::HOLDS_WEAPON, armed);
        w.opponent->setProperty(Property::HOLDS_WEAPON, opponentArmed);
        w.setState(s);
        return w.stateDuration;
    };
    int checked = 0;
    for (int s = 0; s < Wrestler::STATE_COUNT; ++s) {
        const int move = A::readDatabase(Table::ACTION_STATES, s, 0);
        if (move == -1)
            continue;
        for (bool armed : {false, true}) {
            const int landing = armed && (move == 0 || move == 1) ? 2 : move;
            if (s == Wrestler::STATE_FINISHER) {
                for (int k = 0; k < 11; ++k) {
                    p.signatureMove = static_cast<std::int8_t>(k);
                    EXPECT_LT(ticks(Wrestler::FINISHER_MOVE_INTERVALS[k]), lengthOf(p, s, armed, false))
                        << "finisher " << k;
                }
            }
            EXPECT_LT(delayOf(landing), lengthOf(p, s, armed, false))
                << "state " << s << (armed ? " armed" : "") << ", move " << landing;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 2 * 20) << "the twenty states that perform a move";

    // The receiving side: move -> the states its receiver is put in.
    const struct {
        int move;
        std::initializer_list<int> states;
    } receivers[] = {
        {0, {10}},  {1, {33}},     {2, {10, 33}}, {3, {16}},          {4, {12}},  {6, {60}},
        {7, {56}},  {8, {42, 33}}, {9, {78}},     {14, {68}},         {15, {70}}, {16, {66}},
        {17, {74}}, {18, {72}},    {19, {82}},    {20, {84}},         {21, {86}}, {22, {88}},
        {25, {12}}, {26, {53}},    {27, {32}},    {28, {44, 25, 29}},
    };
    for (const auto& r : receivers)
        for (int s : r.states)
            for (bool attackerArmed : {false, true})
                EXPECT_LT(delayOf(r.move), lengthOf(o, s, false, attackerArmed))
                    << "move " << r.move << " received in state " << s;
    for (int k = 0; k < 11; ++k) {
        p.signatureMove = static_cast<std::int8_t>(k);
        EXPECT_LT(ticks(Wrestler::FINISHER_MOVE_INTERVALS[k]),
                  lengthOf(o, Wrestler::STATE_RECEIVE_FINISHER, false, false))
            << "finisher " << k << " received";
    }
}

} // namespace
