// The tables of the server's store, created on first use and kept compatible afterwards.
//
// Times are whole seconds since the Unix epoch (UTC). A device's password is stored only as a
// salted hash. Flags that can be set once (the friend gift, the review) are rows in their own
// tables, whose keys make a second one impossible.
#pragma once

#include "server/SqliteConnection.h"

namespace pillowick::server {

class StoreSchema {
 public:
  // Switches the file to write-ahead logging and creates what is missing. Throws StoreError on a
  // file written by a newer version of the server.
  static void apply(SqliteConnection& connection);
};

}  // namespace pillowick::server
