#include "coordinator/LumoProcessor.h"

void LumoProcessor::addDiagnosticLine (const juce::String& message)
{
    const double seconds = (juce::Time::getMillisecondCounterHiRes() - startMs.load()) / 1000.0;
    auto line = "[" + juce::String (seconds, 1) + "s] " + message;

    const juce::SpinLock::ScopedLockType lock (diagnosticLock);

    if ((int) diagnosticLines.size() >= maxDiagnosticLines)
        diagnosticLines.erase (diagnosticLines.begin());

    diagnosticLines.push_back (std::move (line));
}

juce::String LumoProcessor::getDiagnosticsText() const
{
    juce::String text;
    const juce::SpinLock::ScopedLockType lock (diagnosticLock);

    for (const auto& line : diagnosticLines)
        text << line << "\n";

    return text;
}

void LumoProcessor::addEventRow (const juce::String& text)
{
    const auto time = juce::Time::getCurrentTime();
    auto row = time.formatted ("%H:%M:%S") + ":" + juce::String (time.getMilliseconds()).paddedLeft ('0', 3) + "  " + text;

    {
        const juce::SpinLock::ScopedLockType lock (eventLock);

        if ((int) eventRows.size() >= maxEventRows)
            eventRows.erase (eventRows.begin());

        eventRows.push_back (std::move (row));
    }

    // After the lock: a reader that sees the new version finds the row in place.
    ++eventVersion;
}

std::vector<juce::String> LumoProcessor::copyEventRows() const
{
    const juce::SpinLock::ScopedLockType lock (eventLock);
    return eventRows;
}

juce::String LumoProcessor::formatEventRow (const juce::String& kind, const juce::String& id, const juce::String& statusText,
                                            const juce::String& peerKind, const juce::String& peerId)
{
    return (kind.paddedRight (' ', 3) + "  " + id.paddedRight (' ', 9) + "  " + statusText.paddedRight (' ', 12)
            + "  " + peerKind.paddedRight (' ', 3) + "  " + peerId.paddedRight (' ', 3))
        .trimEnd();
}
