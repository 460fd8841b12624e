#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace core::bindings::update
{
// One object of T per process: made by the first caller, shared by every later one, gone with the
// last holder (the next caller then makes a fresh one). Any thread.
template <typename T>
std::shared_ptr<T> processWideShared()
{
    static juce::SpinLock lock;
    static std::weak_ptr<T> shared;
    const juce::SpinLock::ScopedLockType guard (lock);
    auto object = shared.lock();
    if (object == nullptr)
    {
        object = std::make_shared<T>();
        shared = object;
    }
    return object;
}
} // namespace core::bindings::update
