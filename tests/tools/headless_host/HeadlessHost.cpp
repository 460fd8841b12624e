// A small plug-in host without a window: loads one or more VST3 bundles into this one process, each
// instance on its own track, plays every track block by block under one play head the script
// controls, and prints every MIDI event the plug-ins emit.
//
//   tessarin-headless-host --plugin <bundle.vst3> [--plugin <bundle.vst3> ...] [--rate 48000]
//                          [--block 512] [--max-block 2048] [--realtime] [--script <file>]
//
// Tracks are numbered from 0 in the order of the --plugin options.
//
// Commands, one per line (from the script file, else standard input); '#' starts a comment.
// For every track:
//   tempo <bpm>            play | stop          position <ppq>        loop <start> <end> | loop off
//   block <samples>        (at most --max-block)
//   run <blocks>           process that many blocks
//   runms <ms>             process blocks covering that many milliseconds
//   sleep <ms>             wait without processing (serving the message loop)
//   track <n>              the track the commands below address (0 at the start)
//   echo <text>            quit
// For the addressed track:
//   midi <offset> <hex..>  queue an input event for the next block at that sample offset
//   midifile <path>        queue a standard MIDI file's events from the current position
//   param <name|#index> <normalised value>
//   automate <blocks> <name|#index>...   process that many blocks of the addressed track on the
//                          host's audio thread (one thread for every automate command, kept as a
//                          host keeps its own), moving every named parameter before each block as
//                          automation lanes do, while this thread serves the message loop; prints
//                          "automate <blocks> allocations <n>", n the heap allocations made inside
//                          those blocks
//   params                 list the parameters as "param <index> <name> <value>"
//   save <file> | load <file>   plug-in state
//   info                   name, buses and MIDI flags
//   editor open | close    the plug-in's editor in a window at the screen's origin (needs DISPLAY)
//
// Output lines: "out <sample> <hex bytes>" per emitted MIDI event (sample counted from the start),
// "track <n> out <sample> <hex bytes>" when more than one bundle is loaded; "ok <command>" after
// save/load/param/track, "echo <text>", "error <text>".

#include "support/AllocationCounter.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

namespace
{
class ScriptPlayHead final : public juce::AudioPlayHead
{
public:
    double bpm = 120.0;
    bool playing = false;
    double ppq = 0.0;
    bool looping = false;
    double loopStart = 0.0, loopEnd = 4.0;
    juce::int64 samples = 0;
    double sampleRate = 48000.0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setIsPlaying (playing);
        info.setIsRecording (false);
        info.setPpqPosition (ppq);
        info.setPpqPositionOfLastBarStart (std::floor (ppq / 4.0) * 4.0);
        info.setTimeInSamples (samples);
        info.setTimeInSeconds ((double) samples / sampleRate);
        info.setIsLooping (looping);
        if (looping)
            info.setLoopPoints (LoopPoints { loopStart, loopEnd });
        return info;
    }

    void advance (int numSamples)
    {
        samples += numSamples;
        if (! playing)
            return;
        ppq += (double) numSamples / sampleRate * bpm / 60.0;
        if (looping && ppq >= loopEnd && loopEnd > loopStart)
            ppq = loopStart + std::fmod (ppq - loopStart, loopEnd - loopStart);
    }
};

juce::String toHex (const juce::MidiMessage& m)
{
    return juce::String::toHexString (m.getRawData(), m.getRawDataSize(), 1).toUpperCase();
}

void say (const juce::String& line)
{
    std::fputs ((line + "\n").toRawUTF8(), stdout);
    std::fflush (stdout);
}

// The host's audio thread: started by the first job and kept for the next ones. run() waits for its
// job while serving the message loop.
class AudioThread
{
public:
    ~AudioThread()
    {
        {
            const std::lock_guard<std::mutex> sl (lock);
            quit = true;
        }
        wake.notify_all();
        if (thread.joinable())
            thread.join();
    }

    void run (std::function<void()> job)
    {
        if (! thread.joinable())
            thread = std::thread ([this] { loop(); });
        std::atomic<bool> done { false };
        {
            const std::lock_guard<std::mutex> sl (lock);
            next = [&job, &done] {
                job();
                done.store (true);
            };
        }
        wake.notify_all();
        while (! done.load())
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

private:
    void loop()
    {
        for (;;)
        {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> sl (lock);
                wake.wait (sl, [this] { return quit || next != nullptr; });
                if (quit)
                    return;
                job = std::move (next);
                next = nullptr;
            }
            job();
        }
    }

    std::thread thread;
    std::mutex lock;
    std::condition_variable wake;
    std::function<void()> next;
    bool quit = false;
};

// One plug-in instance on its own track: its buffer, its queued input and its editor.
struct Track
{
    struct Pending { juce::int64 sample; juce::MidiMessage message; };

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::AudioBuffer<float> buffer;
    std::vector<Pending> pending;
    int classCount = 0;
};

class Host
{
public:
    Host (double rate, int block, int maxBlockIn, bool realtimeIn)
        : sampleRate (rate), blockSize (block), maxBlock (juce::jmax (block, maxBlockIn)), realtime (realtimeIn)
    {
        playHead.sampleRate = sampleRate;
        formats.addFormat (new juce::VST3PluginFormat());
    }

    bool load (const juce::String& path)
    {
        juce::OwnedArray<juce::PluginDescription> found;
        juce::VST3PluginFormat vst3;
        vst3.findAllTypesForFile (found, path);
        if (found.isEmpty())
        {
            say ("error no plug-in class in " + path);
            return false;
        }
        juce::String error;
        auto track = std::make_unique<Track>();
        track->classCount = found.size();
        track->plugin = formats.createPluginInstance (*found[0], sampleRate, maxBlock, error);
        if (track->plugin == nullptr)
        {
            say ("error " + error);
            return false;
        }
        auto& plugin = *track->plugin;
        plugin.setPlayHead (&playHead);
        plugin.enableAllBuses();
        plugin.setRateAndBufferSizeDetails (sampleRate, maxBlock);
        plugin.prepareToPlay (sampleRate, maxBlock);
        track->buffer.setSize (juce::jmax (2, plugin.getTotalNumOutputChannels(), plugin.getTotalNumInputChannels()), maxBlock);
        tracks.push_back (std::move (track));
        startTime = std::chrono::steady_clock::now();
        return true;
    }

    ~Host()
    {
        for (auto& track : tracks)
            track->editor.reset();
        for (auto& track : tracks)
            track->plugin->releaseResources();
        // Last loaded, first gone, as a host closing a session takes its tracks down.
        while (! tracks.empty())
            tracks.pop_back();
    }

    bool command (const juce::String& lineIn)
    {
        auto line = lineIn.upToFirstOccurrenceOf ("#", false, false).trim();
        if (line.isEmpty())
            return true;
        auto tokens = juce::StringArray::fromTokens (line, " \t", "\"");
        tokens.removeEmptyStrings();
        for (auto& t : tokens)
            t = t.unquoted();
        const auto& cmd = tokens[0];
        auto arg = [&tokens] (int i) { return tokens[i]; };

        if (cmd == "quit")                return false;
        if (cmd == "tempo")               playHead.bpm = juce::jlimit (1.0, 999.0, arg (1).getDoubleValue());
        else if (cmd == "play")           playHead.playing = true;
        else if (cmd == "stop")           playHead.playing = false;
        else if (cmd == "position")       playHead.ppq = arg (1).getDoubleValue();
        else if (cmd == "loop")
        {
            playHead.looping = arg (1) != "off";
            if (playHead.looping)
            {
                playHead.loopStart = arg (1).getDoubleValue();
                playHead.loopEnd = arg (2).getDoubleValue();
            }
        }
        else if (cmd == "block")          blockSize = juce::jlimit (1, maxBlock, arg (1).getIntValue());
        else if (cmd == "track")          selectTrack (arg (1));
        else if (cmd == "midi")           queueMidi (tokens);
        else if (cmd == "midifile")       queueMidiFile (arg (1));
        else if (cmd == "run")            runBlocks (arg (1).getIntValue());
        else if (cmd == "runms")          runBlocks ((int) std::ceil (arg (1).getDoubleValue() / 1000.0 * sampleRate / blockSize));
        else if (cmd == "sleep")          juce::MessageManager::getInstance()->runDispatchLoopUntil (juce::jmax (0, arg (1).getIntValue()));
        else if (cmd == "param")          setParam (arg (1), (float) arg (2).getDoubleValue());
        else if (cmd == "automate")       automate (tokens);
        else if (cmd == "params")         listParams();
        else if (cmd == "save")           saveState (arg (1));
        else if (cmd == "load")           loadState (arg (1));
        else if (cmd == "info")           info();
        else if (cmd == "editor")         showEditor (arg (1) == "open");
        else if (cmd == "echo")           say ("echo " + line.fromFirstOccurrenceOf (" ", false, false));
        else                              say ("error unknown command " + cmd);
        return true;
    }

private:
    Track& current() const { return *tracks[(size_t) currentTrack]; }
    juce::AudioPluginInstance& plugin() const { return *current().plugin; }

    void selectTrack (const juce::String& number)
    {
        const auto n = number.getIntValue();
        if (! number.containsOnly ("0123456789") || number.isEmpty() || n >= (int) tracks.size())
        {
            say ("error no track " + number);
            return;
        }
        currentTrack = n;
        say ("ok track " + juce::String (n));
    }

    void queueMidi (const juce::StringArray& tokens)
    {
        juce::MemoryBlock bytes;
        for (int i = 2; i < tokens.size(); ++i)
        {
            auto v = tokens[i].getHexValue32();
            bytes.append (&v, 1);
        }
        if (bytes.getSize() == 0)
            return;
        current().pending.push_back ({ playHead.samples + tokens[1].getLargeIntValue(),
                                       juce::MidiMessage (bytes.getData(), (int) bytes.getSize()) });
    }

    void queueMidiFile (const juce::String& path)
    {
        juce::FileInputStream in { juce::File (path) };
        juce::MidiFile file;
        if (! in.openedOk() || ! file.readFrom (in))
        {
            say ("error cannot read MIDI file " + path);
            return;
        }
        file.convertTimestampTicksToSeconds();
        for (int t = 0; t < file.getNumTracks(); ++t)
            for (auto* e : *file.getTrack (t))
                if (! e->message.isMetaEvent())
                    current().pending.push_back ({ playHead.samples + (juce::int64) std::llround (e->message.getTimeStamp() * sampleRate), e->message });
    }

    void runBlocks (int count)
    {
        for (int b = 0; b < count; ++b)
        {
            const auto start = playHead.samples;

            // The plug-in's timers and posted calls run on this (the message) thread, so waiting
            // means serving the message loop.
            if (realtime)
            {
                const auto due = startTime + std::chrono::microseconds ((juce::int64) ((double) start / sampleRate * 1.0e6));
                for (;;)
                {
                    const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (due - std::chrono::steady_clock::now()).count();
                    if (left <= 0)
                        break;
                    juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) juce::jmin<juce::int64> (left, 5));
                }
            }
            else if ((++blocksRun % 16) == 0)
            {
                juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
            }

            for (size_t t = 0; t < tracks.size(); ++t)
                processTrack (t, start);

            playHead.advance (blockSize);
        }
    }

    void processTrack (size_t index, juce::int64 start)
    {
        auto& track = *tracks[index];
        juce::MidiBuffer midi;
        for (auto it = track.pending.begin(); it != track.pending.end();)
        {
            if (it->sample < start + blockSize)
            {
                midi.addEvent (it->message, (int) juce::jmax ((juce::int64) 0, it->sample - start));
                it = track.pending.erase (it);
            }
            else
                ++it;
        }

        track.buffer.clear();
        juce::AudioBuffer<float> view (track.buffer.getArrayOfWritePointers(), track.buffer.getNumChannels(), blockSize);
        track.plugin->processBlock (view, midi);

        const auto prefix = tracks.size() > 1 ? "track " + juce::String ((int) index) + " out " : juce::String ("out ");
        for (const auto meta : midi)
            say (prefix + juce::String (start + meta.samplePosition) + " " + toHex (meta.getMessage()));
    }

    // A stepped parameter takes its next step every block, any other a triangle of its own speed.
    static float laneValue (const juce::AudioProcessorParameter& p, int block, int lane)
    {
        const int steps = p.getNumSteps();
        if (steps >= 2 && steps <= 128)
            return (float) ((block + lane) % steps) / (float) (steps - 1);
        const double phase = std::fmod ((double) (block + 1) * 0.011 * (lane + 1), 2.0);
        return (float) (phase < 1.0 ? phase : 2.0 - phase);
    }

    void automate (const juce::StringArray& tokens)
    {
        const int count = juce::jmax (0, tokens[1].getIntValue());
        std::vector<juce::AudioProcessorParameter*> lanes;
        for (int i = 2; i < tokens.size(); ++i)
        {
            auto* p = findParam (tokens[i]);
            if (p == nullptr)
            {
                say ("error no parameter " + tokens[i]);
                return;
            }
            lanes.push_back (p);
        }

        auto& track = current();
        const auto prefix = tracks.size() > 1 ? "track " + juce::String (currentTrack) + " out " : juce::String ("out ");
        std::size_t allocations = 0;
        juce::MidiBuffer midi;
        midi.ensureSize (65536);
        audioThread.run ([&] {
            for (int b = 0; b < count; ++b)
            {
                for (size_t l = 0; l < lanes.size(); ++l)
                    lanes[l]->setValueNotifyingHost (laneValue (*lanes[l], b, (int) l));
                const auto start = playHead.samples;
                midi.clear();
                track.buffer.clear();
                juce::AudioBuffer<float> view (track.buffer.getArrayOfWritePointers(), track.buffer.getNumChannels(), blockSize);
                {
                    AllocationCounter counter;
                    track.plugin->processBlock (view, midi);
                    allocations += counter.count();
                }
                for (const auto meta : midi)
                    say (prefix + juce::String (start + meta.samplePosition) + " " + toHex (meta.getMessage()));
                playHead.advance (blockSize);
                // Leaves the message thread room, as a host's audio callback does between blocks.
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        });
        say ("automate " + juce::String (count) + " allocations " + juce::String ((juce::int64) allocations));
    }

    juce::AudioProcessorParameter* findParam (const juce::String& key) const
    {
        const auto& params = plugin().getParameters();
        if (key.startsWith ("#"))
            return params[key.substring (1).getIntValue()];
        for (auto* p : params)
            if (p->getName (256) == key)
                return p;
        for (auto* p : params)
            if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
                if (withId->getParameterID() == key)
                    return p;
        return nullptr;
    }

    void setParam (const juce::String& key, float value)
    {
        if (auto* p = findParam (key))
        {
            p->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, value));
            say ("ok param " + key);
        }
        else
            say ("error no parameter " + key);
    }

    void listParams() const
    {
        const auto& params = plugin().getParameters();
        for (int i = 0; i < params.size(); ++i)
            say ("param " + juce::String (i) + " \"" + params[i]->getName (256) + "\" " + juce::String (params[i]->getValue()));
    }

    void saveState (const juce::String& path)
    {
        juce::MemoryBlock state;
        plugin().getStateInformation (state);
        if (juce::File (path).replaceWithData (state.getData(), state.getSize()))
            say ("ok save " + juce::String ((int) state.getSize()));
        else
            say ("error cannot write " + path);
    }

    void loadState (const juce::String& path)
    {
        juce::MemoryBlock state;
        if (! juce::File (path).loadFileAsData (state))
        {
            say ("error cannot read " + path);
            return;
        }
        plugin().setStateInformation (state.getData(), (int) state.getSize());
        say ("ok load");
    }

    void showEditor (bool open)
    {
        auto& editor = current().editor;
        if (! open)
        {
            editor.reset();
            say ("ok editor close");
            return;
        }
        // JUCE's X layer installs its error handlers (and thread support) only in applications;
        // without them the first harmless X error of a window ends this process. The host's X
        // connection is made here, before the plug-in's editor makes its own.
        if (juce::JUCEApplicationBase::createInstance == nullptr)
        {
            juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
            juce::Desktop::getInstance().getDisplays();
        }
        if (editor == nullptr)
            editor.reset (plugin().createEditorIfNeeded());
        if (editor == nullptr)
        {
            say ("error no editor");
            return;
        }
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        say ("editor open " + juce::String (editor->getWidth()) + " " + juce::String (editor->getHeight()));
    }

    void info() const
    {
        auto& p = plugin();
        say ("name " + p.getName());
        say ("inputs " + juce::String (p.getTotalNumInputChannels()) + " outputs " + juce::String (p.getTotalNumOutputChannels()));
        say (juce::String ("midi ") + (p.acceptsMidi() ? "in" : "-") + " " + (p.producesMidi() ? "out" : "-"));
        auto desc = p.getPluginDescription();
        say ("vendor " + desc.manufacturerName + " version " + desc.version + " category " + desc.category);
        say ("classes " + juce::String (current().classCount) + " instrument " + (desc.isInstrument ? "yes" : "no"));
    }

    double sampleRate;
    int blockSize, maxBlock;
    bool realtime;
    juce::AudioPluginFormatManager formats;
    std::vector<std::unique_ptr<Track>> tracks;
    int currentTrack = 0;
    ScriptPlayHead playHead;
    std::chrono::steady_clock::time_point startTime;
    juce::int64 blocksRun = 0;
    AudioThread audioThread;
};
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    // "--option value" pairs; a flag is an option with no value after it. --plugin may repeat.
    std::map<juce::String, juce::String> options;
    juce::StringArray pluginPaths;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        if (! arg.startsWith ("--"))
            continue;
        const bool hasValue = i + 1 < argc && ! juce::String (argv[i + 1]).startsWith ("--");
        const auto value = hasValue ? juce::String (argv[++i]) : juce::String ("1");
        if (arg == "--plugin")
            pluginPaths.add (value);
        else
            options[arg] = value;
    }
    auto option = [&options] (const char* name) { auto it = options.find (name); return it == options.end() ? juce::String() : it->second; };

    if (pluginPaths.isEmpty())
    {
        std::fputs ("usage: tessarin-headless-host --plugin <bundle.vst3> [--plugin <bundle.vst3> ...] [--rate R] [--block N] [--max-block N] [--realtime] [--script FILE]\n", stderr);
        return 2;
    }
    auto numberOr = [&option] (const char* name, double fallback)
    {
        auto v = option (name);
        return v.isEmpty() ? fallback : v.getDoubleValue();
    };

    Host host (numberOr ("--rate", 48000.0), (int) numberOr ("--block", 512), (int) numberOr ("--max-block", 2048),
               option ("--realtime").isNotEmpty());
    for (auto& path : pluginPaths)
        if (! host.load (juce::File::getCurrentWorkingDirectory().getChildFile (path).getFullPathName()))
            return 1;

    const auto scriptPath = option ("--script");
    if (scriptPath.isNotEmpty())
    {
        juce::StringArray lines;
        juce::File::getCurrentWorkingDirectory().getChildFile (scriptPath).readLines (lines);
        for (auto& line : lines)
            if (! host.command (line))
                break;
    }
    else
    {
        std::string line;
        while (std::getline (std::cin, line))
            if (! host.command (juce::String (line)))
                break;
    }
    return 0;
}
