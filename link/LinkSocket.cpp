#include "link/LinkSocket.h"

#if ! JUCE_WINDOWS
 #include <fcntl.h>
#endif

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

std::unique_ptr<juce::DatagramSocket> LinkSocket::make()
{
    auto socket = std::make_unique<juce::DatagramSocket> (false);

   #if ! JUCE_WINDOWS
    // The framework creates its sockets inheritable.
    if (const int fd = socket->getRawSocketHandle(); fd >= 0)
        if (const int flags = ::fcntl (fd, F_GETFD); flags >= 0)
            ::fcntl (fd, F_SETFD, flags | FD_CLOEXEC);
   #endif

    return socket;
}
