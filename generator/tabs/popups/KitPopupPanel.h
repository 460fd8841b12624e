#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// What the KIT tab's two popups share: a permanent, normally hidden child covering the whole tab
// that answers presses only inside its panel, draws the panel with a tab rising to the button that
// opened it, and asks to be closed by a press anywhere else on the tab.
class KitPopupPanel : public juce::Component
{
public:
    // Listens to the parent (and everything in it) while the popup is shown.
    class ClickOutsideDetector : public juce::MouseListener
    {
    public:
        explicit ClickOutsideDetector (KitPopupPanel& popupToWatch) : popup (&popupToWatch) {}
        void mouseDown (const juce::MouseEvent& e) override;

    private:
        KitPopupPanel* popup;
    };

    ~KitPopupPanel() override;

    std::function<void()> onCloseRequested;
    juce::Rectangle<int> panelRect;
    juce::Rectangle<int> tabRect;
    // Added to the parent while shown.
    ClickOutsideDetector clickOutsideDetector { *this };

    static constexpr float cornerRadius = 8.0f;

    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    void visibilityChanged() override;

    // The outline: the panel alone, or with the tab rising from its top edge to the top of tabRect.
    static juce::Path makeOutline (juce::Rectangle<int> panel, juce::Rectangle<int> tab);

protected:
    // deferAttach: the press that opened the popup is still under way, so the listener is added
    // only after it (posted).
    explicit KitPopupPanel (bool deferAttach);

    // A press at this point (popup coordinates) outside the panel leaves the popup open.
    virtual bool passesPress (juce::Point<int>) const { return false; }

private:
    void attachDetector();
    void detachDetector();

    const bool deferAttach;
    juce::Component* listenedParent = nullptr;

    JUCE_DECLARE_WEAK_REFERENCEABLE (KitPopupPanel)
    JUCE_DECLARE_NON_COPYABLE (KitPopupPanel)
};
