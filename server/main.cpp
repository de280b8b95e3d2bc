// pillowick-server: the game server and its operator commands (see CommandLine.h).
#include <iostream>

#include "server/CommandLine.h"

int main(int argc, char** argv) {
  return pillowick::server::runCommandLine(argc, argv, std::cout, std::cerr);
}
