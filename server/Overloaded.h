// Thrown when a bounded resource of the server has no room for more work now. The request is
// answered 503 at once and nothing is logged: it is load, not a failure.
#pragma once

namespace pillowick::server {

struct Overloaded {};

}  // namespace pillowick::server
