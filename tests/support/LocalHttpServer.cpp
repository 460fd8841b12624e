#include "support/LocalHttpServer.h"

LocalHttpServer::LocalHttpServer() : juce::Thread ("LocalHttpServer") {}

LocalHttpServer::~LocalHttpServer()
{
    stop();
}

bool LocalHttpServer::start (const juce::String& address)
{
    host = address;
    if (! listener.createListener (0, address))
        return false;
    port = listener.getBoundPort();
    startThread();
    return port > 0;
}

void LocalHttpServer::stop()
{
    signalThreadShouldExit();
    listener.close();
    stopThread (5000);
    const juce::ScopedLock guard (lock);
    held.clear();
}

juce::String LocalHttpServer::urlFor (const juce::String& path) const
{
    return "http://" + host + ":" + juce::String (port) + path;
}

juce::StringArray LocalHttpServer::requests() const
{
    const juce::ScopedLock guard (lock);
    return seen;
}

void LocalHttpServer::run()
{
    while (! threadShouldExit())
    {
        std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
        if (client == nullptr)
            break;
        ++connections;
        serve (*client);
        if (mode == Mode::silent)
        {
            const juce::ScopedLock guard (lock);
            held.push_back (std::move (client));
        }
    }
}

void LocalHttpServer::serve (juce::StreamingSocket& client)
{
    // Read the request head (up to the blank line).
    juce::MemoryBlock head;
    char c = 0;
    while (! threadShouldExit() && head.getSize() < 16384)
    {
        if (client.waitUntilReady (true, 100) <= 0)
            continue;
        if (client.read (&c, 1, false) != 1)
            return;
        head.append (&c, 1);
        if (head.toString().endsWith ("\r\n\r\n"))
            break;
    }
    {
        const juce::ScopedLock guard (lock);
        seen.add (head.toString().upToFirstOccurrenceOf ("\r\n", false, false));
    }
    if (mode == Mode::silent)
        return;

    const auto utf8 = body.toStdString();
    const juce::String header = "HTTP/1.1 " + juce::String (status) + " X\r\nContent-Type: application/json\r\nContent-Length: "
                                + juce::String ((int) utf8.size()) + "\r\n"
                                + (location.isNotEmpty() ? "Location: " + location + "\r\n" : juce::String())
                                + "Connection: close\r\n\r\n";
    client.write (header.toRawUTF8(), (int) header.getNumBytesAsUTF8());
    if (mode == Mode::reply)
    {
        client.write (utf8.data(), (int) utf8.size());
        return;
    }
    for (size_t i = 0; i < utf8.size() && ! threadShouldExit(); ++i)
    {
        client.write (utf8.data() + i, 1);
        wait (slowStepMs);
    }
}
