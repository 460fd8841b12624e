#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// A tiny HTTP server on a loopback address (127.0.0.1 unless given) at a port the system picks, for
// code that makes web requests: it answers every request the same way, records the request lines
// and counts the connections, and can be slow or silent.
class LocalHttpServer : private juce::Thread
{
public:
    enum class Mode
    {
        reply,      // status line, headers and the body at once
        slowBody,   // headers at once, then the body one byte per slowStepMs
        silent      // accepts and never answers; the connection stays open until stop()
    };

    LocalHttpServer();
    ~LocalHttpServer() override;

    Mode mode = Mode::reply;
    int status = 200;
    juce::String body;
    // Sent as the Location header when not empty (with a 3xx status, a redirect).
    juce::String location;
    int slowStepMs = 300;

    // Listens and starts serving; false when no port could be bound.
    bool start (const juce::String& address = "127.0.0.1");
    void stop();

    int getPort() const { return port; }
    // "http://<address>:<port>" followed by the path.
    juce::String urlFor (const juce::String& path) const;
    // The request lines seen so far ("GET /path?query HTTP/1.1").
    juce::StringArray requests() const;
    int connectionCount() const { return connections.load(); }

private:
    void run() override;
    void serve (juce::StreamingSocket& client);

    juce::StreamingSocket listener;
    juce::String host;
    int port = 0;
    std::atomic<int> connections { 0 };
    mutable juce::CriticalSection lock;
    juce::StringArray seen;
    std::vector<std::unique_ptr<juce::StreamingSocket>> held;
};
