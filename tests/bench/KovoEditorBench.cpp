// Prints what the generator editor costs on the message thread while the transport plays (an audio
// thread runs 256-sample blocks at 48 kHz, 174 BPM, so the editor receives a report every block):
// opening the editor (construction, first layout and colours), and painting one full frame at
// 1210 x 448 in software, with the XY map showing ripples and with it showing spheres (the OpenGL
// scene itself is not part of a software frame).
#include "generator/editor/TessarinKovoEditor.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/tabs/xy/XYPadComponent.h"
#include "support/BenchLength.h"
#include "support/PrivateHome.h"
#include "support/TimedRuns.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace
{
constexpr double frameMs = 1000.0 / 60.0;

void print (const char* what, TimedRuns f)
{
    std::printf ("%-54s median %8.3f ms (%6.1f %% of a 60 Hz frame), slowest %8.3f ms\n", what, f.median,
                 100.0 * f.median / frameMs, f.worst);
}

struct PlayHead final : juce::AudioPlayHead
{
    std::atomic<double> ppq { 0.0 };
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (174.0);
        info.setIsPlaying (true);
        info.setPpqPosition (ppq.load());
        return info;
    }
};

void pump (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}
} // namespace

int main()
{
    // A home of its own: the processor installs its factory content there.
    const auto home = makePrivateHome ("tessarin-editor-bench");

    {
        juce::ScopedJuceInitialiser_GUI juce;
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_VST3;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
        TessarinKovoProcessor processor { TessarinKovoProcessor::BuildOptions { false } };

        PlayHead head;
        processor.setPlayHead (&head);
        processor.prepareToPlay (48000.0, 256);
        std::atomic<bool> stop { false };
        std::thread audio ([&] {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            while (! stop.load())
            {
                midi.clear();
                processor.processBlock (buffer, midi);
                head.ppq.store (head.ppq.load() + 256.0 / 48000.0 * 174.0 / 60.0);
                std::this_thread::sleep_for (std::chrono::microseconds (5333)); // one block of real time
            }
        });

        pump (200);
        print ("editor opened (built, laid out, coloured)", TimedRuns::of (benchCount (20, 5), [&] {
                   std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
                   processor.editorBeingDeleted (editor.get());
                   editor.reset();
                   pump (5);
               }));

        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        auto& kovo = dynamic_cast<TessarinKovoEditor&> (*editor);
        juce::Image frame (juce::Image::ARGB, 1210, 448, true, juce::SoftwareImageType());
        const auto paintFrame = [&] {
            pump (1); // the reports of the blocks played meanwhile
            juce::Graphics g (frame);
            editor->paintEntireComponent (g, true);
        };

        kovo.xyPad->setAnimationMode (1);
        pump (300);
        print ("one full frame at 1210 x 448, XY map with ripples", TimedRuns::of (benchCount (120, 20), paintFrame));
        kovo.xyPad->setAnimationMode (2);
        pump (300);
        print ("one full frame at 1210 x 448, XY map with spheres", TimedRuns::of (benchCount (120, 20), paintFrame));

        processor.editorBeingDeleted (editor.get());
        editor.reset();
        stop.store (true);
        audio.join();
        processor.setPlayHead (nullptr);
    }
    home.deleteRecursively();
    return 0;
}
