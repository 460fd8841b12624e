// Prints what the standalone generator costs with its editor open, as a musician would leave it:
// frames the XY pad presents per second and the process's CPU (with its busiest threads), in each
// animation mode, transport stopped and playing, pointer away from the window. Then what one sphere
// frame costs and where. Needs DISPLAY (Xvfb with a 24-bit screen); OpenGL is Mesa's software
// renderer; the standalone plays through a private JACK server on the dummy driver when jackd is
// there. TESSARIN_BENCH_SECONDS sets the measured time of each case (default 8, 1 when short).
#include "support/BenchLength.h"
#include "support/SceneHostProcess.h"
#include "support/StandaloneWindowProcess.h"
#include "support/Xdotool.h"

#include <juce_data_structures/juce_data_structures.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

// Where the standalone and the generator kept their settings before they moved under
// XDG_CONFIG_HOME; both take such a file over, so the benchmark runs the same on either.
void writeSettings (const juce::File& home, int animationMode, const juce::String& jackServer)
{
    juce::PropertiesFile::Options options;
    options.filenameSuffix = ".settings";

    options.applicationName = "TessarinKovo";
    juce::PropertiesFile global (home.getChildFile ("TessarinKovo/TessarinKovo.settings"), options);
    global.setValue ("xy_map_animation_mode", animationMode);
    global.save();

    if (jackServer.isEmpty())
        return;
    options.applicationName = "Tessarin Kovo";
    juce::PropertiesFile wrapper (home.getChildFile (".config/Tessarin Kovo.settings"), options);
    juce::XmlElement setup ("DEVICESETUP");
    setup.setAttribute ("deviceType", "JACK");
    setup.setAttribute ("audioOutputDeviceName", "system");
    setup.setAttribute ("audioInputDeviceName", "system");
    setup.setAttribute ("audioDeviceRate", 48000);
    setup.setAttribute ("audioDeviceBufferSize", 512);
    wrapper.setValue ("audioSetup", &setup);
    wrapper.save();
}

// CPU ticks of each thread of a process, by thread name (numbered worker names folded together).
std::map<juce::String, long> threadTicks (int pid, int& threads)
{
    std::map<juce::String, long> ticks;
    threads = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc/" + juce::String (pid) + "/task"), false, "*",
                                                            juce::File::findDirectories))
    {
        const auto stat = entry.getFile().getChildFile ("stat").loadFileAsString();
        const auto open = stat.indexOfChar ('('), close = stat.lastIndexOfChar (')');
        if (open < 0 || close < open)
            continue;
        auto name = stat.substring (open + 1, close);
        if (name.startsWith ("llvmpipe-"))
            name = "llvmpipe-*";
        else if (entry.getFile().getFileName() == juce::String (pid))
            name = "message thread";
        else if (name == "Tessarin Kovo")
            name = "other program threads (audio)";
        const auto fields = juce::StringArray::fromTokens (stat.substring (close + 2), " ", "");
        // utime and stime are the 14th and 15th fields of the line; 12th and 13th after the name.
        if (fields.size() > 12)
            ticks[name] += fields[11].getLargeIntValue() + fields[12].getLargeIntValue();
        ++threads;
    }
    return ticks;
}

long residentKiB (int pid)
{
    for (auto& line : juce::StringArray::fromLines (juce::File ("/proc/" + juce::String (pid) + "/status").loadFileAsString()))
        if (line.startsWith ("VmRSS:"))
            return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
    return 0;
}

struct SwapCounter
{
    SwapCounter()
    {
        file = juce::File::createTempFile (".swaps");
        file.replaceWithData ("\0\0\0\0\0\0\0\0", 8);
        if (auto* f = std::fopen (file.getFullPathName().toRawUTF8(), "r+"))
        {
            const auto p = ::mmap (nullptr, 8, PROT_READ, MAP_SHARED, fileno (f), 0);
            std::fclose (f);
            if (p != MAP_FAILED)
                counter = static_cast<const volatile juce::uint64*> (p);
        }
    }
    ~SwapCounter()
    {
        if (counter != nullptr)
            ::munmap ((void*) counter, 8);
        file.deleteFile();
    }
    juce::uint64 read() const { return counter != nullptr ? *counter : 0; }

    juce::File file;
    const volatile juce::uint64* counter = nullptr;
};

struct Figures
{
    double fps = 0.0, cpuPercent = 0.0, cpuMsPerFrame = 0.0;
    long rssKiB = 0;
    int threads = 0;
    std::map<juce::String, double> threadPercent;
};

bool measureCase (int mode, bool playing, const juce::String& jackServer, double seconds, Figures& out)
{
    auto home = juce::File::createTempFile ("").getSiblingFile ("tessarin-bench-" + juce::String (juce::Random::getSystemRandom().nextInt64()));
    home.createDirectory();
    writeSettings (home, mode, jackServer);

    SwapCounter swaps;
    ::setenv ("TESSARIN_SWAP_COUNTER_FILE", swaps.file.getFullPathName().toRawUTF8(), 1);

    StandaloneWindowProcess program;
    const bool started = program.start (home);
    bool ok = started;
    if (! started)
        std::printf ("  mode %d: the program did not start: %s\n", mode, program.lastError().toRawUTF8());

    if (ok)
    {
        if (playing)
            program.click ({ 1171, 28 }); // the transport button at the default size
        // Pointer well away from the editor, so nothing hovers.
        xdotool ({ "mousemove", "1910", "1070" });
        std::this_thread::sleep_for (std::chrono::milliseconds (benchCount (3000, 1000)));

        int threads = 0;
        const auto firstTicks = threadTicks (program.processId(), threads);
        const auto firstSwaps = swaps.read();
        const auto start = Clock::now();
        std::this_thread::sleep_for (std::chrono::milliseconds ((int) (seconds * 1000.0)));
        const auto lastTicks = threadTicks (program.processId(), threads);
        const auto lastSwaps = swaps.read();
        const double elapsed = std::chrono::duration<double> (Clock::now() - start).count();
        const double tickSeconds = 1.0 / (double) ::sysconf (_SC_CLK_TCK);

        long total = 0;
        for (const auto& [name, t] : lastTicks)
        {
            const auto before = firstTicks.count (name) != 0 ? firstTicks.at (name) : 0;
            total += t - before;
            if (t - before > 0)
                out.threadPercent[name] = 100.0 * (double) (t - before) * tickSeconds / elapsed;
        }
        out.fps = (double) (lastSwaps - firstSwaps) / elapsed;
        out.cpuPercent = 100.0 * (double) total * tickSeconds / elapsed;
        out.cpuMsPerFrame = lastSwaps > firstSwaps ? 1000.0 * (double) total * tickSeconds / (double) (lastSwaps - firstSwaps) : 0.0;
        out.rssKiB = residentKiB (program.processId());
        out.threads = threads;
        program.close();
    }

    ::unsetenv ("TESSARIN_SWAP_COUNTER_FILE");
    home.deleteRecursively();
    return ok;
}

void printCase (int mode, bool playing, const Figures& f)
{
    static const char* const modeNames[] = { "off", "ripples", "spheres" };
    std::printf ("mode %d %-8s %-8s %6.1f frames/s  CPU %6.1f %% of one core  RSS %4ld MB  %2d threads\n", mode, modeNames[mode],
                 playing ? "playing" : "stopped", f.fps, f.cpuPercent, f.rssKiB / 1024, f.threads);
    std::vector<std::pair<double, juce::String>> busiest;
    for (const auto& [name, percent] : f.threadPercent)
        busiest.push_back ({ percent, name });
    std::sort (busiest.rbegin(), busiest.rend());
    juce::String line = "    busiest threads:";
    for (size_t i = 0; i < busiest.size() && i < 5; ++i)
        line << " " << busiest[i].second << " " << juce::String (busiest[i].first, 1) << " %";
    std::printf ("%s\n", line.toRawUTF8());
    if (mode == 2 && f.fps > 0.0)
        std::printf ("    whole process per presented frame: %.2f ms of CPU\n", f.cpuMsPerFrame);
}

// The renderer's own part of a sphere frame (its clear and seven draws of 300 points, waited for
// with glFinish) on a lone 290 x 290 pad; the rest of a frame is the framework's: the pad's
// component image composited over the scene, and the buffer swap that copies the frame to the
// window (a software renderer's image upload to the X server).
void sphereDrawCost()
{
    SceneHostProcess host;
    if (! host.start ("xy-pad", { { "mode", "2" }, { "hits", "1" }, { "timed", "1" } }))
    {
        std::printf ("sphere draws: scene did not start: %s\n", host.lastError().toRawUTF8());
        return;
    }
    std::this_thread::sleep_for (std::chrono::milliseconds (benchCount (4000, 1000)));
    const auto reply = juce::StringArray::fromTokens (host.command ("cost"), " ", "");
    host.stop();
    if (reply.size() != 2 || reply[0].getIntValue() == 0)
    {
        std::printf ("sphere draws: no frame drawn (no OpenGL 3.2 here?)\n");
        return;
    }
    std::printf ("sphere frame, the renderer's clear and 7 x 300 point draws (glFinish): %.3f ms over %d frames\n",
                 reply[1].getDoubleValue(), reply[0].getIntValue());
}

struct JackServer
{
    explicit JackServer (const juce::String& serverName)
    {
        if (! juce::File ("/usr/bin/jackd").existsAsFile())
            return;
        name = serverName;
        juce::StringArray args { "jackd", "-n", name, "-d", "dummy", "-r", "48000", "-p", "512" };
        if (! process.start (args, 0))
        {
            name = {};
            return;
        }
        // Up when its clients can see its ports; the wait only bounds a hang.
        const auto deadline = Clock::now() + std::chrono::seconds (10);
        while (Clock::now() < deadline)
        {
            juce::ChildProcess probe;
            if (probe.start ({ "jack_lsp", "-s", name }) && probe.readAllProcessOutput().contains ("system:playback"))
                return;
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
        }
        process.kill();
        name = {};
    }
    ~JackServer()
    {
        if (process.isRunning())
            process.kill();
    }

    juce::ChildProcess process;
    juce::String name;
};
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    if (std::getenv ("DISPLAY") == nullptr)
    {
        std::printf ("skipped: no DISPLAY (start Xvfb :N -screen 0 1920x1080x24 and set DISPLAY=:N)\n");
        return 0;
    }

    const auto seconds = juce::jmax (1.0, juce::String (std::getenv ("TESSARIN_BENCH_SECONDS")).getDoubleValue() > 0.0
                                              ? juce::String (std::getenv ("TESSARIN_BENCH_SECONDS")).getDoubleValue()
                                              : (benchIsShort() ? 1.0 : 8.0));
    ::setenv ("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    ::setenv ("LD_PRELOAD", TESSARIN_SWAP_COUNTER, 1);

    JackServer jack ("tessarin-bench-" + juce::String ((int) ::getpid()));
    if (jack.name.isNotEmpty())
        ::setenv ("JACK_DEFAULT_SERVER", jack.name.toRawUTF8(), 1);
    else
        std::printf ("no JACK server (Debian's jackd2): the playing cases do not play\n");

    std::printf ("standalone editor at its default size, Mesa software OpenGL, %.0f s a case; %d cores\n", seconds,
                 juce::SystemStats::getNumCpus());
    for (int mode : { 2, 1, 0 })
        for (bool playing : { false, true })
        {
            Figures f;
            if (measureCase (mode, playing, jack.name, seconds, f))
                printCase (mode, playing, f);
        }

    ::unsetenv ("LD_PRELOAD");
    sphereDrawCost();
    return 0;
}
