#include "link/LinkSocket.h"

bool bindLoopbackSocket (juce::DatagramSocket& socket, int port)
{
    if (socket.getRawSocketHandle() < 0 || port < 0 || port > 65535)
        return false;

    // The framework's socket turns address reuse on, which would let two sockets share a port.
    socket.setEnablePortReuse (false);

    return socket.bindToPort (port, LinkSocket::loopbackAddress);
}

bool LinkSocket::isLoopbackSender (const juce::String& senderAddress)
{
    return senderAddress == loopbackAddress;
}
