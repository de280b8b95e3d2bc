#include "server/PostgresConnection.h"

#include <libpq-fe.h>

#include "server/PostgresStatement.h"
#include "server/StoreError.h"

namespace pillowick::server {

namespace {

// "relation already exists, skipping" and the like are for a console, not for the server's log.
void ignoreNotice(void* /*context*/, const char* /*message*/) {}

// The store's SQL writes parameters ?1, ?2, ...; PostgreSQL's are $1, $2, ... Quoted text is left
// as it is.
std::string withDollarParameters(std::string_view sql) {
  std::string converted(sql);
  bool quoted = false;
  for (std::size_t at = 0; at < converted.size(); ++at) {
    if (converted[at] == '\'') {
      quoted = !quoted;
    } else if (!quoted && converted[at] == '?' && at + 1 < converted.size() &&
               converted[at + 1] >= '0' && converted[at + 1] <= '9') {
      converted[at] = '$';
    }
  }
  return converted;
}

}  // namespace

PostgresConnection::PostgresConnection(const StoreAddress& address) {
  connection_ = PQconnectdb(address.uri.c_str());
  if (connection_ == nullptr || PQstatus(connection_) != CONNECTION_OK) {
    const std::string message =
        connection_ != nullptr ? lastError() : std::string("out of memory");
    PQfinish(connection_);
    connection_ = nullptr;
    throw StoreError("cannot connect to the database " + address.describe() + ": " + message);
  }
  PQsetNoticeProcessor(connection_, ignoreNotice, nullptr);
}

PostgresConnection::~PostgresConnection() {
  dropStatements();
  PQfinish(connection_);
}

std::string PostgresConnection::lastError() const {
  std::string message = PQerrorMessage(connection_);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
    message.pop_back();
  }
  return message;
}

void PostgresConnection::execute(std::string_view sql) {
  PGresult* result = PQexec(connection_, std::string(sql).c_str());
  const ExecStatusType status = PQresultStatus(result);
  PQclear(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    throw StoreError("PostgreSQL failed: " + lastError());
  }
}

bool PostgresConnection::reusable() const {
  // Reading what arrived while the connection idled is how libpq learns that the server closed it:
  // a first read takes the server's last message, a second finds the end of the stream.
  for (int read = 0; read < 2 && PQstatus(connection_) == CONNECTION_OK; ++read) {
    PQconsumeInput(connection_);
  }
  return PQstatus(connection_) == CONNECTION_OK && PQtransactionStatus(connection_) == PQTRANS_IDLE;
}

void PostgresConnection::begin() { execute("BEGIN"); }

void PostgresConnection::commit() { execute("COMMIT"); }

void PostgresConnection::rollback() { execute("ROLLBACK"); }

std::unique_ptr<PreparedStatement> PostgresConnection::makeStatement(std::string_view sql) {
  return std::make_unique<PostgresStatement>(*this, withDollarParameters(sql));
}

const std::string& PostgresConnection::preparedName(const std::string& sql,
                                                    const std::string& types, int parameterCount,
                                                    const unsigned* typeIds) {
  const std::string key = types + '|' + sql;
  const auto known = prepared_.find(key);
  if (known != prepared_.end()) {
    return known->second;
  }
  std::string name = "s" + std::to_string(prepared_.size() + 1);
  PGresult* result = PQprepare(connection_, name.c_str(), sql.c_str(), parameterCount, typeIds);
  const ExecStatusType status = PQresultStatus(result);
  PQclear(result);
  if (status != PGRES_COMMAND_OK) {
    throw StoreError("PostgreSQL prepare failed: " + lastError());
  }
  return prepared_.emplace(key, std::move(name)).first->second;
}

}  // namespace pillowick::server
