#include "support/ChildProcessRun.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Not 1: that is what a sanitizer report exits with.
constexpr int failedExit = 3;

ChildProcessRun::Outcome runChild (const std::function<void()>& prepare, const std::function<bool()>& body)
{
    std::fflush (nullptr);
    const auto pid = ::fork();
    if (pid < 0)
        return ChildProcessRun::Outcome::crashed;

    if (pid == 0)
    {
        prepare();
        const bool ok = body();
        std::fflush (nullptr);
        ::_exit (ok ? 0 : failedExit);
    }

    int status = 0;
    while (::waitpid (pid, &status, 0) < 0)
        if (errno != EINTR)
            return ChildProcessRun::Outcome::crashed;

    if (WIFEXITED (status) && WEXITSTATUS (status) == 0)
        return ChildProcessRun::Outcome::passed;
    if (WIFEXITED (status) && WEXITSTATUS (status) == failedExit)
        return ChildProcessRun::Outcome::failed;
    return ChildProcessRun::Outcome::crashed;
}
} // namespace

ChildProcessRun::Outcome ChildProcessRun::run (const std::function<bool()>& body)
{
    return runChild ([] {}, body);
}

ChildProcessRun::Outcome ChildProcessRun::runWithFileSizeLimit (juce::int64 limitBytes, const std::function<bool()>& body)
{
    return runChild ([limitBytes]
                     {
                         std::signal (SIGXFSZ, SIG_IGN);
                         rlimit limit {};
                         ::getrlimit (RLIMIT_FSIZE, &limit);
                         limit.rlim_cur = (rlim_t) limitBytes;
                         ::setrlimit (RLIMIT_FSIZE, &limit);
                     },
                     body);
}

void ChildProcessRun::liftFileSizeLimit()
{
    rlimit limit {};
    ::getrlimit (RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit (RLIMIT_FSIZE, &limit);
}
