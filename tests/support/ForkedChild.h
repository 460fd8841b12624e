#pragma once

// A forked copy of the test process that runs alongside the test, for work that must overlap with
// the test's own or with another child's (two processes writing one file). Unlike ChildProcessRun
// the test goes on while the child runs. The body must not use gtest assertions: it returns true
// for "as expected". Signals order the processes without waiting any fixed time.
#include <cerrno>
#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

class ForkedChild
{
public:
    // A one-shot signal from one process to the others that hold it: a pipe made before the fork.
    class Signal
    {
    public:
        Signal()
        {
            if (::pipe (fds) != 0)
                fds[0] = fds[1] = -1;
        }
        ~Signal()
        {
            for (const auto fd : fds)
                if (fd >= 0)
                    ::close (fd);
        }

        void raise()
        {
            const char byte = 1;
            [[maybe_unused]] const auto written = ::write (fds[1], &byte, 1);
        }

        // Blocks until raised; false when it never can be (the pipe failed).
        bool wait()
        {
            char byte = 0;
            for (;;)
            {
                const auto got = ::read (fds[0], &byte, 1);
                if (got == 1)
                    return true;
                if (got < 0 && errno == EINTR)
                    continue;
                return false;
            }
        }

    private:
        int fds[2] { -1, -1 };
    };

    explicit ForkedChild (const std::function<bool()>& body)
    {
        std::fflush (nullptr);
        pid = ::fork();
        if (pid == 0)
        {
            const bool ok = body();
            std::fflush (nullptr);
            ::_exit (ok ? 0 : 3);
        }
    }

    ~ForkedChild() { succeeded(); }

    // Waits for the child to end; true when its body returned true.
    bool succeeded()
    {
        if (pid > 0)
        {
            while (::waitpid (pid, &status, 0) < 0 && errno == EINTR)
            {
            }
            pid = 0;
            ended = true;
        }
        return ended && WIFEXITED (status) && WEXITSTATUS (status) == 0;
    }

private:
    pid_t pid = -1;
    int status = 0;
    bool ended = false;

    ForkedChild (const ForkedChild&) = delete;
    ForkedChild& operator= (const ForkedChild&) = delete;
};
