// What a program the products start, or one that anybody else in the host starts, gets of this
// process's descriptors while a coordinator, a generator and a receiver hold their link ports.
#include "coordinator/LumoProcessor.h"
#include "generator/editor/WebPageOpener.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/processor/link/UdpMidiSender.h"
#include "receiver/ReceiverProcessor.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <map>
#include <set>

namespace
{
// A coordinator with a generator and a receiver registered: each holds its assigned port.
class InheritedDescriptors : public ::testing::Test
{
protected:
    static constexpr int blockSize = 512;

    void SetUp() override
    {
        lumo = std::make_unique<LumoProcessor>();
        lumo->prepareToPlay (48000.0, blockSize);
        ASSERT_EQ (lumo->getStatus(), LumoProcessor::statusReady) << "port 19610 is taken on this machine";

        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
        kovo = std::make_unique<TessarinKovoProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        kovo->prepareToPlay (48000.0, blockSize);
        pexa = std::make_unique<ReceiverProcessor>();
        pexa->prepareToPlay (48000.0, blockSize);

        ASSERT_TRUE (eventually ([this] {
            juce::AudioBuffer<float> audio (2, blockSize);
            juce::MidiBuffer midi;
            kovo->processBlock (audio, midi);
            midi.clear();
            pexa->processBlock (audio, midi);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            return kovo->getLinkSender()->assignedPort.load() > 0 && pexa->getAssignedPort() > 0;
        }, 15000, 10));
    }

    void TearDown() override
    {
        WebPageOpener::setOpenerProgram ({});
        pexa.reset();
        kovo.reset();
        lumo.reset();
    }

    std::set<int> linkPorts() const
    {
        return { LinkPorts::coordinator, kovo->getLinkSender()->assignedPort.load(), pexa->getAssignedPort() };
    }

    std::unique_ptr<LumoProcessor> lumo;
    std::unique_ptr<TessarinKovoProcessor> kovo;
    std::unique_ptr<ReceiverProcessor> pexa;
};

// Every IPv4 socket of this process, by descriptor, with its bound port (0 while unbound).
std::map<int, int> ipv4Sockets()
{
    std::map<int, int> sockets;
    auto* dir = ::opendir ("/proc/self/fd");
    if (dir == nullptr)
        return sockets;
    while (const auto* entry = ::readdir (dir))
    {
        const int fd = juce::String (entry->d_name).getIntValue();
        if (fd == ::dirfd (dir) || ! juce::String (entry->d_name).containsOnly ("0123456789"))
            continue;
        sockaddr_in address {};
        socklen_t length = sizeof (address);
        if (::getsockname (fd, reinterpret_cast<sockaddr*> (&address), &length) == 0 && address.sin_family == AF_INET)
            sockets[fd] = ntohs (address.sin_port);
    }
    ::closedir (dir);
    return sockets;
}

// "N -> target" lines of `ls -l /proc/self/fd`, without the listing's own directory.
std::set<int> listedDescriptors (const juce::String& listing)
{
    std::set<int> fds;
    juce::StringArray lines;
    lines.addLines (listing);
    for (const auto& line : lines)
    {
        if (! line.contains (" -> "))
            continue;
        const auto target = line.fromFirstOccurrenceOf (" -> ", false, false).trim();
        if (target.startsWith ("/proc/") && target.endsWith ("/fd"))
            continue;
        const auto name = line.upToFirstOccurrenceOf (" -> ", false, false).trimEnd();
        fds.insert (name.fromLastOccurrenceOf (" ", false, false).getIntValue());
    }
    return fds;
}

TEST_F (InheritedDescriptors, EveryLinkSocketIsClosedOnExec)
{
    std::set<int> boundPorts;
    int sockets = 0;
    for (const auto& [fd, port] : ipv4Sockets())
    {
        ++sockets;
        boundPorts.insert (port);
        const int flags = ::fcntl (fd, F_GETFD);
        EXPECT_TRUE (flags >= 0 && (flags & FD_CLOEXEC) != 0) << "descriptor " << fd << ", port " << port;
    }
    // The listening sockets and the senders (coordinator replies, generator notes) were all seen.
    for (const int port : linkPorts())
        EXPECT_EQ (boundPorts.count (port), 1u) << port;
    EXPECT_GE (sockets, 5);
}

TEST_F (InheritedDescriptors, ThePageOpenerStartsWithOnlyTheStandardDescriptors)
{
    const auto dir = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("opener-descriptors");
    dir.deleteRecursively();
    ASSERT_TRUE (dir.createDirectory());
    const auto listing = dir.getChildFile ("fds.txt");
    const auto arguments = dir.getChildFile ("arguments.txt");
    const auto opener = dir.getChildFile ("opener.sh");
    ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\n"
                                         "printf '%s\\n' \"$#\" \"$1\" > '" + arguments.getFullPathName() + "'\n"
                                         "ls -l /proc/self/fd > '" + listing.getFullPathName() + ".part'\n"
                                         "mv '" + listing.getFullPathName() + ".part' '" + listing.getFullPathName() + "'\n",
                                         false, false, "\n"));
    ASSERT_TRUE (opener.setExecutePermission (true));

    // A file of the host that is not close-on-exec: the child must not get it either.
    juce::FileOutputStream held (dir.getChildFile ("held.txt"));
    ASSERT_TRUE (held.openedOk());

    WebPageOpener::setOpenerProgram (opener.getFullPathName());
    const juce::String page ("https://pages.test/kovo/manual?lang=en&topic=link");
    ASSERT_TRUE (WebPageOpener::open (page));
    ASSERT_TRUE (eventually ([&] { return listing.existsAsFile(); }, 10000, 10)) << "the opener never ran";

    EXPECT_EQ (listedDescriptors (listing.loadFileAsString()), (std::set<int> { 0, 1, 2 })) << listing.loadFileAsString();
    juce::StringArray received;
    received.addLines (arguments.loadFileAsString().trimEnd());
    EXPECT_EQ (received, (juce::StringArray { "1", page }));
}
} // namespace
