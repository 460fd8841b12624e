#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <utility>

// An editor callback with an atomic installed flag that the audio thread may read before it records
// an event. The flag is raised after the callback is set and lowered before it is cleared. The
// callback itself is only set, cleared and called on the message thread.
template <typename Signature>
class InstalledCallback;

template <typename... Args>
class InstalledCallback<void (Args...)>
{
public:
    using Function = std::function<void (Args...)>;

    InstalledCallback() = default;
    InstalledCallback (const InstalledCallback&) = delete;

    InstalledCallback& operator= (Function f)
    {
        if (f)
        {
            fn = std::move (f);
            installed.store (true);
        }
        else
        {
            clear();
        }
        return *this;
    }

    InstalledCallback& operator= (std::nullptr_t)
    {
        clear();
        return *this;
    }

    void clear()
    {
        installed.store (false);
        fn = nullptr;
    }

    explicit operator bool() const { return static_cast<bool> (fn); }
    bool isInstalled() const noexcept { return installed.load(); }
    const Function& function() const { return fn; }

    void operator() (Args... args) const
    {
        if (fn)
            fn (args...);
    }

private:
    Function fn;
    std::atomic<bool> installed { false };
};
