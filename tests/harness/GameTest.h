// GoogleTest fixtures on the headless program. GameTest starts with the
// splash window up at 00:00:00.000 of virtual time; BoardTest has gone
// through "&Jouer" and the loading, so the board is in front and active.
#pragma once

#include "ProgramHarness.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Rows of a board, top row first, as ProgramHarness::board() gives them.
using Rows = std::vector<std::string>;
// Names of controls, or the events the backend logged, in order.
using Names = std::vector<std::string>;
inline const Rows EmptyBoard(6, ".......");
// A full board without four in a row.
inline const Rows DrawBoard = {"RRYYRRY", "YYRRYYR", "RRYYRRY", "YYRRYYR", "RRYYRRY", "YYRRYYR"};
// Moves that fill DrawBoard when red begins, never passing a four.
inline constexpr const char* DrawGame = "311111122222233333444444755555566666677777";
// Red begins and wins with four in column 1; yellow then has the turn.
inline constexpr const char* RedWinsGame = "1212121";
// Red begins and yellow wins with four in column 2; red then has the turn.
inline constexpr const char* YellowWinsGame = "12121232";

// A step of a table of cases that does nothing.
inline void Nothing(ProgramHarness&) {}

class GameTest : public ::testing::Test, public ProgramHarness {};

class BoardTest : public GameTest {
protected:
    void SetUp() override { ASSERT_TRUE(startGame()); }
};
