// One statement of a PostgreSQL connection: its bound values, and the rows of its last run, which
// PostgreSQL sends whole.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/PreparedStatement.h"

namespace pillowick::server {

class PostgresConnection;

// The column readers look at the current row, so they need a preceding step() that returned true.
class PostgresStatement final : public PreparedStatement {
 public:
  PostgresStatement(PostgresConnection& connection, std::string sql);
  ~PostgresStatement() override;
  PostgresStatement(const PostgresStatement&) = delete;
  PostgresStatement& operator=(const PostgresStatement&) = delete;

  void bind(int index, std::int64_t value) override;
  void bind(int index, std::string_view value) override;
  [[nodiscard]] bool step() override;
  void reset() override;

  [[nodiscard]] bool isNull(int column) const override;
  [[nodiscard]] std::int64_t integer(int column) const override;
  [[nodiscard]] std::string text(int column) const override;

 private:
  struct Parameter {
    Oid type = 0;
    std::string value;
  };

  void setParameter(int index, Oid type, std::string value);
  void run();

  // Must outlive this statement; the connection's destructor drops its statements before it
  // closes.
  PostgresConnection& connection_;
  // Already carries PostgreSQL's $1 parameters when the connection creates the statement.
  const std::string sql_;
  std::vector<Parameter> parameters_;
  // Owned, and freed with PQclear. Null means that the statement has not run since it was created
  // or reset, or that its last run failed.
  PGresult* result_ = nullptr;
  // -1 stands before the first row, so the first step() lands on row 0.
  int row_ = -1;
};

}  // namespace pillowick::server
