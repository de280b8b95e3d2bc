/*
 * Collects bound values as text, runs the statement through libpq on the first step(), and then
 * walks the rows of the result held in memory. Running asks the connection for the server-side
 * name of this SQL with these parameter types, and hands the changed-row count back to it. After
 * reset() the values must be bound again, and the next step() runs the statement anew.
 */
#include "server/PostgresStatement.h"

#include <charconv>

#include "server/PostgresConnection.h"
#include "server/StoreError.h"

namespace pillowick::server {

namespace {

// PostgreSQL's type ids of the values the store binds and reads (pg_type.dat).
constexpr Oid kBooleanType = 16;
constexpr Oid kBigintType = 20;
constexpr Oid kTextType = 25;

}  // namespace

PostgresStatement::PostgresStatement(PostgresConnection& connection, std::string sql)
    : connection_(connection), sql_(std::move(sql)) {}

PostgresStatement::~PostgresStatement() { PQclear(result_); }

// Parameters may be bound in any order: binding 3 first makes three slots. A slot left unbound is
// sent as an empty string, not as null, with type 0, which leaves the type for the server to
// infer.
void PostgresStatement::setParameter(int index, Oid type, std::string value) {
  if (index < 1) {
    throw StoreError("PostgreSQL bind failed: parameters count from 1");
  }
  const auto slot = static_cast<std::size_t>(index - 1);
  if (parameters_.size() <= slot) {
    parameters_.resize(slot + 1);
  }
  parameters_[slot] = Parameter{type, std::move(value)};
}

void PostgresStatement::bind(int index, std::int64_t value) {
  setParameter(index, kBigintType, std::to_string(value));
}

void PostgresStatement::bind(int index, std::string_view value) {
  setParameter(index, kTextType, std::string(value));
}

void PostgresStatement::run() {
  std::string types;
  std::vector<Oid> typeIds;
  std::vector<const char*> values;
  for (const Parameter& parameter : parameters_) {
    // A whole number followed by a text gives "20,25,". The same SQL bound with other types gets a
    // different key and is prepared separately.
    types += std::to_string(parameter.type) + ',';
    typeIds.push_back(parameter.type);
    // These pointers borrow from parameters_, which must not change until PQexecPrepared returns.
    values.push_back(parameter.value.c_str());
  }
  const int count = static_cast<int>(parameters_.size());
  const std::string& name = connection_.preparedName(sql_, types, count, typeIds.data());
  result_ = PQexecPrepared(connection_.connection_, name.c_str(), count, values.data(), nullptr,
                           nullptr, 0);
  const ExecStatusType status = PQresultStatus(result_);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    const std::string message = connection_.lastError();
    PQclear(result_);
    // Without this the destructor would free the result a second time, and step() would take the
    // statement as already run.
    result_ = nullptr;
    throw StoreError("PostgreSQL failed: " + message);
  }
  // libpq gives an empty string for a command without a row count, which leaves rows at 0.
  const char* changed = PQcmdTuples(result_);
  int rows = 0;
  std::from_chars(changed, changed + std::char_traits<char>::length(changed), rows);
  connection_.noteChangedRows(rows);
}

bool PostgresStatement::step() {
  if (result_ == nullptr) {
    run();
  }
  ++row_;
  return row_ < PQntuples(result_);
}

void PostgresStatement::reset() {
  PQclear(result_);
  result_ = nullptr;
  row_ = -1;
  parameters_.clear();
}

bool PostgresStatement::isNull(int column) const {
  return PQgetisnull(result_, row_, column) != 0;
}

// libpq returns an empty string for a null, so a null reads as 0 here; isNull() tells the two
// apart.
std::int64_t PostgresStatement::integer(int column) const {
  const char* value = PQgetvalue(result_, row_, column);
  if (PQftype(result_, column) == kBooleanType) {
    return value[0] == 't' ? 1 : 0;
  }
  std::int64_t number = 0;
  std::from_chars(value, value + PQgetlength(result_, row_, column), number);
  return number;
}

std::string PostgresStatement::text(int column) const {
  return std::string(PQgetvalue(result_, row_, column),
                     static_cast<std::size_t>(PQgetlength(result_, row_, column)));
}

}  // namespace pillowick::server
