// Controls bound to parameters under host automation: a change made on another thread (the audio
// thread applies the host's automation) allocates and posts nothing there, and the control follows
// on the message thread; a change made on the message thread reaches the control at once; the
// control's own edits reach the parameter inside a change gesture.
#include "foundation/threading/RelayedButtonAttachment.h"
#include "foundation/threading/RelayedParameterAttachment.h"
#include "foundation/threading/RelayedSliderAttachment.h"
#include "support/AllocationCounter.h"
#include "support/Eventually.h"
#include "support/ParameterTreeHost.h"
#include "unit/editors/EditorMouse.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
void pump (int ms = 2) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

// Automation as a host applies it: normalised values set on another thread, one after another.
std::size_t automateOnAnotherThread (juce::RangedAudioParameter& p, const std::vector<float>& normalised)
{
    std::size_t allocations = 0;
    std::thread ([&] {
        AllocationCounter counter;
        for (auto v : normalised)
            p.setValueNotifyingHost (v);
        allocations = counter.count();
    }).join();
    return allocations;
}

struct GestureCounter final : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }
    int begins = 0, ends = 0;
};
} // namespace

TEST (RelayedAttachment, SliderFollowsAutomationFromAnotherThreadOnTheMessageThread)
{
    GeneratorParameterTree params;
    auto& density = params.parameter ("density_bd");
    juce::Slider slider;
    RelayedSliderAttachment attachment (density, slider);
    EXPECT_EQ (slider.getValue(), params.value ("density_bd")) << "starts at the parameter's value";
    EXPECT_EQ (slider.getMaximum(), 255.0);

    std::vector<float> lane;
    for (int i = 0; i <= 200; ++i)
        lane.push_back ((float) i / 200.0f * 0.5f);
    EXPECT_EQ (automateOnAnotherThread (density, lane), 0u);
    EXPECT_NE (slider.getValue(), params.value ("density_bd")) << "the slider is not touched off the message thread";

    ASSERT_TRUE (eventually ([&] { pump(); return slider.getValue() == params.value ("density_bd"); }));
    EXPECT_NEAR (slider.getValue(), 127.5, 0.5);

    // On the message thread the slider follows before the call returns.
    params.set ("density_bd", 40.0f);
    EXPECT_EQ (slider.getValue(), 40.0);

    // A drag is one gesture; its values reach the parameter.
    GestureCounter gestures;
    density.addListener (&gestures);
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setBounds (0, 0, 256, 20);
    slider.mouseDown (editors_test::mouseAt (slider, 20.0f, 10.0f));
    slider.mouseDrag (editors_test::mouseAt (slider, 200.0f, 10.0f));
    slider.mouseUp (editors_test::mouseAt (slider, 200.0f, 10.0f));
    density.removeListener (&gestures);
    EXPECT_GT (slider.getValue(), 150.0);
    EXPECT_EQ (params.value ("density_bd"), (float) slider.getValue());
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
}

TEST (RelayedAttachment, ButtonAndCallbackFollowTheLastValue)
{
    GeneratorParameterTree params;
    auto& mute = params.parameter ("bd_mute_pre");
    juce::ToggleButton button;
    RelayedButtonAttachment buttonAttachment (mute, button);
    std::vector<float> heard;
    RelayedParameterAttachment callback (mute, [&heard] (float v) { heard.push_back (v); });
    callback.sendInitialUpdate();
    ASSERT_EQ (heard.size(), 1u);
    EXPECT_FALSE (button.getToggleState());

    // Many changes meanwhile reach the callback once, with the value the parameter has then.
    EXPECT_EQ (automateOnAnotherThread (mute, { 1.0f, 0.0f, 1.0f, 0.0f, 1.0f }), 0u);
    ASSERT_TRUE (eventually ([&] { pump(); return heard.size() > 1 && button.getToggleState(); }));
    EXPECT_EQ (heard, (std::vector<float> { 0.0f, 1.0f }));

    // A click is one complete gesture.
    GestureCounter gestures;
    mute.addListener (&gestures);
    button.triggerClick();
    EXPECT_TRUE (eventually ([&] { pump(); return params.value ("bd_mute_pre") == 0.0f; }));
    mute.removeListener (&gestures);
    EXPECT_EQ (params.value ("bd_mute_pre"), 0.0f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (heard.back(), 0.0f) << "a change on the message thread is heard at once";
}

TEST (RelayedAttachment, AChangeQueuedForAnAttachmentThatIsGoneFindsNothing)
{
    GeneratorParameterTree params;
    auto& x = params.parameter ("topographic_x");
    int calls = 0;
    auto attachment = std::make_unique<RelayedParameterAttachment> (x, [&calls] (float) { ++calls; });
    EXPECT_EQ (automateOnAnotherThread (x, { 0.25f, 0.75f }), 0u);
    attachment.reset();

    // The parameter keeps working for listeners that are still there.
    juce::Slider slider;
    RelayedSliderAttachment other (x, slider);
    EXPECT_EQ (automateOnAnotherThread (x, { 0.5f }), 0u);
    ASSERT_TRUE (eventually ([&] { pump(); return slider.getValue() == params.value ("topographic_x"); }));
    EXPECT_EQ (calls, 0);
}
