#include "foundation/widgets/ToggleWrapperAccessibilityHandler.h"

namespace TessarinKovo
{
ToggleWrapperAccessibilityHandler::ToggleWrapperAccessibilityHandler (juce::Component& owner, juce::Button& button)
    : juce::AccessibilityHandler (owner, juce::AccessibilityRole::toggleButton,
                                  juce::AccessibilityActions().addAction (juce::AccessibilityActionType::toggle,
                                                                          [&button]
                                                                          {
                                                                              button.setToggleState (! button.getToggleState(),
                                                                                                     juce::sendNotificationSync);
                                                                          })),
      wrapped (button)
{
}

juce::String ToggleWrapperAccessibilityHandler::getTitle() const
{
    const auto title = wrapped.getTitle();
    return title.isNotEmpty() ? title : getComponent().getTitle();
}

juce::AccessibleState ToggleWrapperAccessibilityHandler::getCurrentState() const
{
    auto state = juce::AccessibilityHandler::getCurrentState().withCheckable();
    return wrapped.getToggleState() ? state.withChecked() : state;
}
} // namespace TessarinKovo
