/*
 * Holds a prepared statement on loan from its connection and forwards calls to it. The loan moves
 * with the object, so one holder at a time hands the statement back through recycle(), and the
 * connection must outlive that holder. A moved-from object holds null pointers: it may be
 * destroyed or assigned to, but not bound, stepped or read.
 */
#include "server/StoreStatement.h"

#include <utility>

#include "server/StoreConnection.h"

namespace pillowick::server {

StoreStatement::StoreStatement(PreparedStatement& statement, StoreConnection& home)
    : statement_(&statement), home_(&home) {}

StoreStatement::~StoreStatement() { giveBack(); }

StoreStatement::StoreStatement(StoreStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)),
      home_(std::exchange(other.home_, nullptr)) {}

StoreStatement& StoreStatement::operator=(StoreStatement&& other) noexcept {
  if (this != &other) {
    // The statement held so far goes back first, because overwriting the pointer would lose it.
    giveBack();
    statement_ = std::exchange(other.statement_, nullptr);
    home_ = std::exchange(other.home_, nullptr);
  }
  return *this;
}

// Clearing the pointer makes a second call, or the destructor of a moved-from object, do nothing
// instead of recycling twice.
void StoreStatement::giveBack() {
  if (statement_ != nullptr) {
    home_->recycle(*statement_);
    statement_ = nullptr;
  }
}

StoreStatement& StoreStatement::bind(int index, std::int64_t value) {
  statement_->bind(index, value);
  return *this;
}

StoreStatement& StoreStatement::bind(int index, std::string_view value) {
  statement_->bind(index, value);
  return *this;
}

bool StoreStatement::step() { return statement_->step(); }

void StoreStatement::run() {
  while (step()) {
  }
}

void StoreStatement::reset() { statement_->reset(); }

bool StoreStatement::isNull(int column) const { return statement_->isNull(column); }

std::int64_t StoreStatement::integer(int column) const { return statement_->integer(column); }

std::string StoreStatement::text(int column) const { return statement_->text(column); }

}  // namespace pillowick::server
