// Exclusive loopback binds, on ports the system hands out (unit tests hold no fixed port).
#include "link/LinkSocket.h"

#include <gtest/gtest.h>

TEST (LinkSocket, SecondBindOfAPortInUseFails)
{
    juce::DatagramSocket first;
    ASSERT_TRUE (bindLoopbackSocket (first, 0));
    const int port = first.getBoundPort();
    ASSERT_GT (port, 0);

    juce::DatagramSocket second;
    EXPECT_FALSE (bindLoopbackSocket (second, port));
    EXPECT_EQ (second.getBoundPort(), -1);

    // Even a socket that keeps the framework's address reuse cannot share the port.
    juce::DatagramSocket reusing;
    EXPECT_FALSE (reusing.bindToPort (port, "127.0.0.1"));

    // Once the holder is gone the port binds again: that is how a freed port is recognised.
    first.shutdown();
    juce::DatagramSocket third;
    EXPECT_TRUE (bindLoopbackSocket (third, port));
    EXPECT_EQ (third.getBoundPort(), port);
}

TEST (LinkSocket, BoundSocketReceivesOnLoopbackAndReportsTheSender)
{
    juce::DatagramSocket receiver;
    ASSERT_TRUE (bindLoopbackSocket (receiver, 0));

    juce::DatagramSocket sender;
    const char payload[] = "QZ";
    ASSERT_EQ (sender.write ("127.0.0.1", receiver.getBoundPort(), payload, 2), 2);
    ASSERT_EQ (receiver.waitUntilReady (true, 2000), 1);

    char buffer[16] {};
    juce::String from;
    int fromPort = 0;
    EXPECT_EQ (receiver.read (buffer, sizeof (buffer), false, from, fromPort), 2);
    EXPECT_TRUE (LinkSocket::isLoopbackSender (from)) << from;
}

TEST (LinkSocket, InvalidHandleOrPortFails)
{
    juce::DatagramSocket closed;
    closed.shutdown();
    EXPECT_FALSE (bindLoopbackSocket (closed, 0));

    for (int port : { -1, 65536 })
    {
        juce::DatagramSocket s;
        EXPECT_FALSE (bindLoopbackSocket (s, port)) << port;
        EXPECT_EQ (s.getBoundPort(), -1) << port;
    }
}
