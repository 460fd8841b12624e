// Accessibility wrappers, reached the way the platform reaches them: through createAccessibilityHandler().
#include "foundation/widgets/RangedWrapperAccessibilityHandler.h"
#include "foundation/widgets/ToggleWrapperAccessibilityHandler.h"
#include <gtest/gtest.h>

namespace
{
struct ToggleCell : juce::Component
{
    juce::ToggleButton button;
    int clicks = 0;
    ToggleCell() { button.onClick = [this] { ++clicks; }; }
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override
    {
        return std::make_unique<TessarinKovo::ToggleWrapperAccessibilityHandler> (*this, button);
    }
};

struct ValueCell : juce::Component, juce::Slider::Listener
{
    juce::Slider slider;
    int dragStarts = 0, dragEnds = 0, changes = 0;
    bool changedInsideDrag = true;
    ValueCell() { slider.addListener (this); }
    ~ValueCell() override { slider.removeListener (this); }
    void sliderValueChanged (juce::Slider*) override
    {
        ++changes;
        changedInsideDrag = changedInsideDrag && dragStarts == dragEnds + 1;
    }
    void sliderDragStarted (juce::Slider*) override { ++dragStarts; }
    void sliderDragEnded (juce::Slider*) override { ++dragEnds; }
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override
    {
        return std::make_unique<TessarinKovo::RangedWrapperAccessibilityHandler> (*this, slider);
    }
};
} // namespace

TEST (WidgetsAccessibility, TitleComesFromTheWrappedWidgetElseTheOwner)
{
    struct Case
    {
        const char* inner;
        const char* owner;
        const char* expected;
    };
    const Case cases[] = { { "", "HOLD", "HOLD" }, { "Mute BD", "HOLD", "Mute BD" }, { "", "", "" } };
    for (const auto& c : cases)
    {
        ToggleCell toggle;
        toggle.button.setTitle (c.inner);
        toggle.setTitle (c.owner);
        EXPECT_EQ (toggle.createAccessibilityHandler()->getTitle(), juce::String (c.expected)) << c.inner << "/" << c.owner;

        ValueCell cell;
        cell.slider.setTitle (c.inner);
        cell.setTitle (c.owner);
        EXPECT_EQ (cell.createAccessibilityHandler()->getTitle(), juce::String (c.expected)) << c.inner << "/" << c.owner;
    }
}

TEST (WidgetsAccessibility, ToggleActionFlipsTheButtonAndRunsItsClickOnce)
{
    ToggleCell cell;
    auto handler = cell.createAccessibilityHandler();
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::toggleButton);
    EXPECT_TRUE (handler->getCurrentState().isCheckable());
    EXPECT_FALSE (handler->getCurrentState().isChecked());
    EXPECT_EQ (handler->getValueInterface(), nullptr);

    ASSERT_TRUE (handler->getActions().invoke (juce::AccessibilityActionType::toggle));
    EXPECT_TRUE (cell.button.getToggleState());
    EXPECT_EQ (cell.clicks, 1) << "the click handler runs synchronously";
    EXPECT_TRUE (handler->getCurrentState().isChecked());

    ASSERT_TRUE (handler->getActions().invoke (juce::AccessibilityActionType::toggle));
    EXPECT_FALSE (cell.button.getToggleState());
    EXPECT_EQ (cell.clicks, 2);
    EXPECT_FALSE (handler->getActions().contains (juce::AccessibilityActionType::press));
}

TEST (WidgetsAccessibility, RangedValueIsReadAndSetThroughTheSlider)
{
    ValueCell cell;
    cell.slider.setTitle ("Shape");
    cell.slider.setRange (0.0, 36.0, 1.0);
    cell.slider.setValue (4.0, juce::dontSendNotification);
    auto handler = cell.createAccessibilityHandler();
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::slider);
    auto* value = handler->getValueInterface();
    ASSERT_NE (value, nullptr);

    EXPECT_FALSE (value->isReadOnly());
    EXPECT_DOUBLE_EQ (value->getCurrentValue(), 4.0);
    EXPECT_EQ (value->getCurrentValueAsString(), cell.slider.getTextFromValue (4.0));

    value->setValue (9.0);
    EXPECT_DOUBLE_EQ (cell.slider.getValue(), 9.0);
    EXPECT_EQ (cell.changes, 1) << "set synchronously";
    EXPECT_EQ (cell.dragStarts, 1);
    EXPECT_EQ (cell.dragEnds, 1);
    EXPECT_TRUE (cell.changedInsideDrag) << "one gesture around the change";

    value->setValueAsString ("12");
    EXPECT_DOUBLE_EQ (cell.slider.getValue(), 12.0);
    EXPECT_EQ (cell.dragStarts, 2);
}

TEST (WidgetsAccessibility, UntitledSliderIsReadOnlyAndIgnoresChanges)
{
    ValueCell cell;
    cell.setTitle ("Shape");
    cell.slider.setRange (0.0, 10.0, 1.0);
    cell.slider.setValue (3.0, juce::dontSendNotification);
    auto handler = cell.createAccessibilityHandler();
    auto* value = handler->getValueInterface();
    ASSERT_NE (value, nullptr);
    EXPECT_TRUE (value->isReadOnly());
    value->setValue (7.0);
    value->setValueAsString ("8");
    EXPECT_DOUBLE_EQ (cell.slider.getValue(), 3.0);
    EXPECT_EQ (cell.changes + cell.dragStarts, 0);
}

TEST (WidgetsAccessibility, RangeStepFallsBackToOnePercent)
{
    struct Case
    {
        double min, max, interval, step;
    };
    const Case cases[] = { { 0.0, 50.0, 0.0, 0.5 }, { 0.0, 50.0, 1.0, 1.0 }, { -1.0, 1.0, 0.0, 0.02 }, { 0.0, 36.0, 1.0, 1.0 } };
    for (const auto& c : cases)
    {
        ValueCell cell;
        cell.slider.setTitle ("Cell");
        cell.slider.setRange (c.min, c.max, c.interval);
        auto handler = cell.createAccessibilityHandler();
        const auto range = handler->getValueInterface()->getRange();
        EXPECT_TRUE (range.isValid());
        EXPECT_DOUBLE_EQ (range.getMinimumValue(), c.min);
        EXPECT_DOUBLE_EQ (range.getMaximumValue(), c.max);
        EXPECT_NEAR (range.getInterval(), c.step, 1e-12) << c.min << ".." << c.max << " interval " << c.interval;
    }
}
