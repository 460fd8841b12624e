#include "coordinator/LumoProcessor.h"

#include "coordinator/LumoEditor.h"
#include "link/LinkConstants.h"
#include "link/LinkInstanceId.h"
#include "link/LinkSocket.h"

#include <cerrno>

namespace
{
const char* const versionText = "2.0.0";
} // namespace

LumoProcessor::LumoProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      juce::Thread ("KovoLumo"),
      coordinatorId (LinkInstanceId::make()),
      colourScheme (ColorScheme::builtInDark()),
      nextGeneratorPort (LinkPorts::generatorFirst)
{
}

LumoProcessor::~LumoProcessor()
{
    if (running.load())
    {
        signalThreadShouldExit();
        // Makes the thread's socket wait return at once.
        listenSocket->shutdown();
        stopThread (1000);
    }
}

void LumoProcessor::prepareToPlay (double, int)
{
    if (listenSocket != nullptr)
        return;

    startMs.store (juce::Time::getMillisecondCounterHiRes());
    listenSocket = LinkSocket::make();

    // The socket is kept after a failed bind, so no later call tries again.
    if (! bindCoordinatorPort (*listenSocket))
    {
        status.store (statusSecondInstance);
        addDiagnosticLine ("LUMO BIND FAILED on port " + juce::String (LinkPorts::coordinator));
        return;
    }

    running.store (true);
    status.store (statusReady);
    addDiagnosticLine ("LUMO v" + juce::String (versionText) + " started, port " + juce::String (LinkPorts::coordinator));
    addEventRow ("LUMO STARTED v" + juce::String (versionText));
    startThread (juce::Thread::Priority::normal);
}

bool LumoProcessor::bindCoordinatorPort (juce::DatagramSocket& socket)
{
    for (int attempt = 0;; ++attempt)
    {
        errno = 0;
        if (bindLoopbackSocket (socket, LinkPorts::coordinator))
            return true;
        if (errno != EADDRINUSE || attempt >= LinkTiming::coordinatorBindRetries)
            return false;
        juce::Thread::sleep (LinkTiming::coordinatorBindRetryMs);
    }
}

void LumoProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (! buffer.hasBeenCleared())
        buffer.clear();
    midi.clear();
}

juce::AudioProcessorEditor* LumoProcessor::createEditor()
{
    return new LumoEditor (*this);
}

bool LumoProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet().isDisabled()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}
