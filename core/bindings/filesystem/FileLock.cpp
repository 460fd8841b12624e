#include "core/bindings/filesystem/FileLock.h"

#include <chrono>
#include <thread>

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/file.h>
 #include <unistd.h>
#endif

namespace core::bindings::filesystem
{
#if JUCE_WINDOWS
// A named mutex there keeps out other processes and other threads of this one.
struct FileLock::Held
{
    Held (const juce::File& lockFile, int maxWaitMs)
        : lock ("TessarinFileLock_" + juce::String::toHexString (lockFile.getFullPathName().toLowerCase().hashCode64()))
    {
        locked = lock.enter (maxWaitMs);
    }
    ~Held()
    {
        if (locked)
            lock.exit();
    }
    juce::InterProcessLock lock;
    bool locked = false;
};
#else
// flock, not the framework's process lock: fcntl locks belong to the whole process, so two
// instances in one host would not keep each other out, and closing any descriptor of the file
// would drop the lock. An flock belongs to its own open file.
struct FileLock::Held
{
    Held (const juce::File& lockFile, int maxWaitMs)
    {
        fd = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return;

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (juce::jmax (0, maxWaitMs));
        for (;;)
        {
            if (::flock (fd, LOCK_EX | LOCK_NB) == 0)
            {
                locked = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR)
                return;
            if (std::chrono::steady_clock::now() >= deadline)
                return;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }
    ~Held()
    {
        if (fd >= 0)
            ::close (fd); // releases the lock
    }
    int fd = -1;
    bool locked = false;
};
#endif

FileLock::FileLock (const juce::File& target, int maxWaitMs)
{
    if (target != juce::File() && target.getParentDirectory().isDirectory())
        held = std::make_unique<Held> (lockFileFor (target), maxWaitMs);
}

FileLock::~FileLock() = default;

bool FileLock::isLocked() const
{
    return held != nullptr && held->locked;
}

juce::File FileLock::lockFileFor (const juce::File& target)
{
    return target.getSiblingFile ("." + target.getFileName() + ".lock");
}
} // namespace core::bindings::filesystem
