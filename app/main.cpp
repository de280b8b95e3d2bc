// pillowick: the game. See README.md for the options and the automation driver.

#include "app/Application.h"
#include "app/ConfigLoader.h"
#include "app/FdOutputStream.h"

#include <csignal>
#include <iostream>
#include <malloc.h>
#include <memory>
#include <unistd.h>

int main(int argc, char** argv)
{
    // Bitmaps, textures and sound buffers are large and short-lived: each one gets its own mapping,
    // given back to the system when freed, so a scene left behind does not stay in the resident set.
    // (glibc would otherwise raise this threshold after the first large free and keep such blocks
    // in a heap that never shrinks.)
    ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    app::ConfigOutcome outcome = app::loadConfig(argc, argv);
    if (outcome.action == app::ConfigOutcome::Action::ExitWithHelp) {
        std::cout << outcome.message;
        return 0;
    }
    if (outcome.action == app::ConfigOutcome::Action::ExitWithError) {
        std::cerr << outcome.message << '\n';
        return outcome.exitCode;
    }

    std::unique_ptr<app::FdOutputStream> answers;
    std::ostream* out = &std::cout;
    if (outcome.config.drive) {
        // The answers keep the real standard output to themselves; whatever else writes to fd 1 lands
        // on standard error. A reader that goes away ends the run instead of killing it.
        std::signal(SIGPIPE, SIG_IGN);
        int answerFd = ::dup(STDOUT_FILENO);
        if (answerFd < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
            std::cerr << "pillowick: cannot set up the driver's standard output\n";
            return 1;
        }
        answers = std::make_unique<app::FdOutputStream>(answerFd);
        out = answers.get();
    }

    app::Application application(std::move(outcome.config));
    if (std::string problem = application.start(); !problem.empty()) {
        std::cerr << "pillowick: " << problem << '\n';
        return 1;
    }
    return application.run(std::cin, *out);
}
