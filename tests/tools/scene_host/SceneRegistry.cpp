#include "tools/scene_host/SceneRegistry.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace
{
std::map<juce::String, SceneFactory>& scenes()
{
    static std::map<juce::String, SceneFactory> all;
    return all;
}
} // namespace

void SceneContext::emit (const juce::String& line) const
{
    static std::mutex outputLock;
    const std::lock_guard<std::mutex> lock (outputLock);
    std::fputs ((line + "\n").toRawUTF8(), stdout);
    std::fflush (stdout);
}

bool SceneRegistry::add (const juce::String& name, SceneFactory factory)
{
    return scenes().emplace (name, std::move (factory)).second;
}

const SceneFactory* SceneRegistry::find (const juce::String& name)
{
    auto it = scenes().find (name);
    return it == scenes().end() ? nullptr : &it->second;
}

juce::StringArray SceneRegistry::names()
{
    juce::StringArray result;
    for (auto& [name, factory] : scenes())
        result.add (name);
    return result;
}
