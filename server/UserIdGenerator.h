// Draws the short ids that players see, type and share ("ID: K7RM2QX").
//
// Seven characters from an alphabet without the look-alikes 0/O, 1/I/L, in upper case only, so an
// id read aloud or typed from a screenshot comes out right. About 2.7e10 ids: collisions are rare
// and the registry draws again when one happens.
#pragma once

#include <string>
#include <string_view>

namespace pillowick::server {

class UserIdGenerator {
 public:
  static constexpr std::string_view kAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
  static constexpr std::size_t kLength = 7;

  [[nodiscard]] std::string next() const;
  // The form a typed id is compared in: surrounding spaces dropped, letters in upper case.
  [[nodiscard]] static std::string normalise(std::string_view typed);
};

}  // namespace pillowick::server
