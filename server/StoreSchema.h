// The tables of the server's store, created on first use and kept compatible afterwards.
//
// Times are whole seconds since the Unix epoch (UTC). A device's password is stored only as a
// salted hash. Flags that can be set once (the friend gift, the review) are rows in their own
// tables, whose keys make a second one impossible.
//
// The tables are the same on SQLite and PostgreSQL, each spelled in its own types; so are the
// migrations, which run in one transaction and record the schema version (SQLite's user_version,
// PostgreSQL's table schema_version). Several PostgreSQL nodes starting at once take turns.
#pragma once

#include "server/StoreConnection.h"

namespace pillowick::server {

class StoreSchema {
 public:
  // Creates what is missing (and switches a SQLite file to write-ahead logging). Throws
  // StoreError on a store written by a newer version of the server.
  static void apply(StoreConnection& connection);
};

}  // namespace pillowick::server
