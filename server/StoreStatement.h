// A prepared statement in use. When it goes out of use it is reset and handed back to the
// connection that prepared it, which keeps it for the next use of the same SQL.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/PreparedStatement.h"

namespace pillowick::server {

class StoreConnection;

class StoreStatement {
 public:
  StoreStatement(PreparedStatement& statement, StoreConnection& home);
  ~StoreStatement();
  StoreStatement(StoreStatement&& other) noexcept;
  StoreStatement& operator=(StoreStatement&& other) noexcept;
  StoreStatement(const StoreStatement&) = delete;
  StoreStatement& operator=(const StoreStatement&) = delete;

  // Parameters count from 1.
  StoreStatement& bind(int index, std::int64_t value);
  StoreStatement& bind(int index, std::string_view value);

  // Runs to the next row: true while a row is available, false when the statement is done.
  [[nodiscard]] bool step();
  // Runs a statement that yields no rows.
  void run();
  // Makes the statement ready to run again with new bindings.
  void reset();

  [[nodiscard]] bool isNull(int column) const;
  [[nodiscard]] std::int64_t integer(int column) const;
  [[nodiscard]] std::string text(int column) const;

 private:
  void giveBack();

  PreparedStatement* statement_ = nullptr;
  StoreConnection* home_ = nullptr;
};

}  // namespace pillowick::server
