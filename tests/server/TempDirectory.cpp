/*
 * Makes a uniquely named directory in the constructor and deletes the whole tree in the
 * destructor.
 */
#include "TempDirectory.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace pillowick::server::testing {

TempDirectory::TempDirectory() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "pillowick-server-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so it needs a writable buffer.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary directory");
  }
  path_ = pattern;
}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace pillowick::server::testing
