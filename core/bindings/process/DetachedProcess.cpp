#include "core/bindings/process/DetachedProcess.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#if JUCE_LINUX || JUCE_BSD
 #include <fcntl.h>
 #include <signal.h>
 #include <spawn.h>
 #include <sys/wait.h>

extern char** environ;
#endif

namespace core::bindings::process
{
#if JUCE_LINUX || JUCE_BSD
namespace
{
std::mutex& startedLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<pid_t>& startedChildren()
{
    static std::vector<pid_t> children;
    return children;
}

void reapEnded()
{
    auto& children = startedChildren();
    children.erase (std::remove_if (children.begin(), children.end(),
                                    [] (pid_t pid) { return ::waitpid (pid, nullptr, WNOHANG) != 0; }),
                    children.end());
}

struct FileActions
{
    FileActions() { ok = posix_spawn_file_actions_init (&actions) == 0; }
    ~FileActions() { if (ok) posix_spawn_file_actions_destroy (&actions); }
    posix_spawn_file_actions_t actions;
    bool ok = false;
};

struct Attributes
{
    Attributes() { ok = posix_spawnattr_init (&attributes) == 0; }
    ~Attributes() { if (ok) posix_spawnattr_destroy (&attributes); }
    posix_spawnattr_t attributes;
    bool ok = false;
};
} // namespace

bool DetachedProcess::start (const juce::StringArray& arguments)
{
    if (arguments.isEmpty() || arguments[0].isEmpty())
        return false;

    // Owned copies: the pointers handed to the child stay valid until it has been started.
    std::vector<std::string> texts;
    for (const auto& a : arguments)
        texts.push_back (a.toStdString());
    std::vector<char*> argv;
    for (auto& t : texts)
        argv.push_back (t.data());
    argv.push_back (nullptr);

    FileActions files;
    Attributes attributes;
    if (! files.ok || ! attributes.ok)
        return false;

    // Every descriptor above the standard three is closed in the child, close-on-exec or not:
    // the host and other plug-ins open plenty that are not.
    auto* a = &files.actions;
    if (posix_spawn_file_actions_addopen (a, 0, "/dev/null", O_RDONLY, 0) != 0
        || posix_spawn_file_actions_addopen (a, 1, "/dev/null", O_WRONLY, 0) != 0
        || posix_spawn_file_actions_addopen (a, 2, "/dev/null", O_WRONLY, 0) != 0
        || posix_spawn_file_actions_addclosefrom_np (a, 3) != 0)
        return false;

    // A host thread may block or ignore signals; the child must not inherit that.
    sigset_t none, all;
    sigemptyset (&none);
    sigfillset (&all);
    if (posix_spawnattr_setsigmask (&attributes.attributes, &none) != 0
        || posix_spawnattr_setsigdefault (&attributes.attributes, &all) != 0
        || posix_spawnattr_setflags (&attributes.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) != 0)
        return false;

    const std::lock_guard<std::mutex> guard (startedLock());
    reapEnded();
    pid_t child = 0;
    if (posix_spawnp (&child, argv[0], a, &attributes.attributes, argv.data(), environ) != 0)
        return false;
    startedChildren().push_back (child);
    return true;
}

#else

bool DetachedProcess::start (const juce::StringArray& arguments)
{
    static std::mutex lock;
    static std::vector<std::unique_ptr<juce::ChildProcess>> started;
    const std::lock_guard<std::mutex> guard (lock);
    started.erase (std::remove_if (started.begin(), started.end(), [] (auto& p) { return ! p->isRunning(); }), started.end());

    auto process = std::make_unique<juce::ChildProcess>();
    if (! process->start (arguments, 0))
        return false;
    started.push_back (std::move (process));
    return true;
}

#endif
} // namespace core::bindings::process
