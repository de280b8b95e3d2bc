// One prepared statement of a store connection, SQLite's or PostgreSQL's. A connection keeps it
// and lends it out again for the same SQL, so a request does not prepare its SQL again.
//
// Values only ever reach SQL through bind(), never through the statement text. Parameters are
// written ?1, ?2, ... in the SQL of every store and count from 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pillowick::server {

class PreparedStatement {
 public:
  virtual ~PreparedStatement() = default;

  virtual void bind(int index, std::int64_t value) = 0;
  virtual void bind(int index, std::string_view value) = 0;
  // Runs to the next row: true while a row is available, false when the statement is done.
  [[nodiscard]] virtual bool step() = 0;
  // Makes the statement ready to run again, with no bindings and no open read.
  virtual void reset() = 0;

  [[nodiscard]] virtual bool isNull(int column) const = 0;
  // A whole number; a true/false column reads as 1/0.
  [[nodiscard]] virtual std::int64_t integer(int column) const = 0;
  [[nodiscard]] virtual std::string text(int column) const = 0;
};

}  // namespace pillowick::server
