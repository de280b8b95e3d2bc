// The command line of pillowick-server:
//
//   pillowick-server serve --db STORE [--host 127.0.0.1] [--port N] [--console-listen ADDR:PORT]
//                          [--console-session-timeout SECONDS]
//   pillowick-server admin --db STORE set NAME VALUE | settings | account DEVICE_ID
//                                    | payouts [approve ID | refuse ID] | approve ID | refuse ID
//                                    | ban DEVICE_ID | unban DEVICE_ID
//                                    | correct DEVICE_ID DELTA REASON
//                                    | operator add NAME | operator remove NAME | operator list
//
// STORE is a SQLite file or a postgresql://USER@HOST/DB URI. --help works on every level.
#pragma once

#include <ostream>

namespace pillowick::server {

// Returns the process exit code.
int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace pillowick::server
