// A failure of the store itself (disk, locking, a damaged file), as opposed to a refused request.
//
// Store operations report refusals as result values; this is raised only when the store cannot do
// its work at all, and the request boundary turns it into a "service unavailable" answer.
#pragma once

#include <stdexcept>
#include <string>

namespace pillowick::server {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace pillowick::server
