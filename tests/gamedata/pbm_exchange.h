// A play-by-mail turn's files, as File > PBM Send Orders writes and File > PBM Receive Orders
// takes them in, without their dialogs: for tests that play both computers of a game.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gamedata/pbm_orders.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/situation_header.h"
#include "gamedata/units.h"
#include "platform/files.h"

namespace pbmtest {

// The own force's orders, written to the file at the game path.
inline void SendOrders(const std::string& gamePath) {
  FileHandle file = pf::OpenGameFile(gamePath, pf::kFileReadWrite, pf::FileCreation::kCreate);
  ASSERT_NE(file, nullptr);
  UnitRefsToIds();
  EXPECT_EQ(WritePbmOrdersRows(file), 0);
  pf::CloseGameFile(file);
  UnitIdsToRefs();
}

// The other side's orders file at the game path, read and taken into the game; every question
// it asks is answered yes.
inline void ReceiveOrders(const std::string& gamePath) {
  const int opponent = g_ownForce == FORCE_BLUE ? FORCE_RED : FORCE_BLUE;
  FileHandle file = pf::OpenGameFile(gamePath, pf::kFileRead, pf::FileCreation::kExisting);
  ASSERT_NE(file, nullptr);
  PbmReceipt receipt;
  const int read = ReadPbmOrders(
      file, opponent, [](const std::string&) { return true; }, &receipt);
  pf::CloseGameFile(file);
  ASSERT_EQ(read, 0) << receipt.refusal << receipt.damage;
  std::string prefsMessage;
  bool reset = false;
  TakePbmReceipt(opponent, &receipt, &prefsMessage, &reset);
}

}  // namespace pbmtest
