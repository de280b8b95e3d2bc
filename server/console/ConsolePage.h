// What the console's pages and actions are given and what they give back.
//
// A page renders content for a GET; an action changes something for a POST and says where the
// browser goes next (post, redirect, get), with a notice of its outcome. Both run only for a
// logged-in operator, an action only with the session's CSRF token (see WebConsole).
#pragma once

#include <string>

#include "server/Clock.h"
#include "server/FormFields.h"
#include "server/GameStore.h"
#include "server/console/ConsoleSessions.h"

namespace pillowick::server::console {

struct PageContext {
  GameStore& store;
  const Clock& clock;
  const ConsoleSession& session;
  const FormFields& fields;
};

struct Page {
  std::string title;
  // The navigation entry it belongs to.
  std::string section;
  std::string content;
  int status = 200;
};

struct ActionOutcome {
  Notice notice;
  std::string location;
};

using PageHandler = Page (*)(PageContext&);
using ActionHandler = ActionOutcome (*)(PageContext&);

}  // namespace pillowick::server::console
