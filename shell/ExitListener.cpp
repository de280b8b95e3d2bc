/*
 * Switches ExitPanel on at the back key; with no panel set, nothing happens.
 */
#include "shell/ExitListener.h"

namespace shell {

void ExitListener::onBackKey()
{
    if (ExitPanel)
        ExitPanel->setActive(true);
}

void ExitListener::fields(engine::FieldVisitor& v)
{
    v.field("ExitPanel", ExitPanel);
}

} // namespace shell
