#pragma once
#include "foundation/animation/HoldMirrorGesture.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <memory>

// The family's drop-down: draws only the selected item's text; a click opens a modal list below it.
class SettingsDropdown : public juce::Component
{
public:
    struct Item
    {
        int id = 0;
        juce::String text;
    };

    class DropdownList : public juce::Component
    {
    public:
        class ListContent : public juce::Component
        {
        public:
            explicit ListContent (DropdownList& ownerList) : list (ownerList) {}
            void paint (juce::Graphics& g) override;
            void mouseDown (const juce::MouseEvent& e) override;
            void mouseDrag (const juce::MouseEvent& e) override;
            void mouseUp (const juce::MouseEvent& e) override;
            void mouseMove (const juce::MouseEvent& e) override;
            void mouseExit (const juce::MouseEvent& e) override;

        private:
            DropdownList& list;
            bool dragged = false;
        };

        explicit DropdownList (SettingsDropdown& ownerDropdown);
        ~DropdownList() override;

        juce::Array<Item> items;
        int selectedId = 0;
        int hoverRow = -1;
        juce::Font font { juce::FontOptions (14.0f) };
        juce::Colour textColour;
        bool textColourSet = false;
        std::function<void (int)> onSelect;
        std::function<void()> onDismiss;

        // Leaves the modal state and calls onDismiss, which destroys this list.
        void dismiss();
        int getRowHeight() const;
        ListContent& getContent() { return content; }
        juce::Viewport& getViewport() { return viewport; }

        void paint (juce::Graphics& g) override;
        void resized() override;
        bool canModalEventBeSentToComponent (const juce::Component* target) override;
        void inputAttemptWhenModal() override;

    private:
        SettingsDropdown* owner;
        ListContent content { *this };
        juce::Viewport viewport;
    };

    SettingsDropdown();
    ~SettingsDropdown() override;

    std::function<void (int)> onChange;
    std::function<void()> onHold;
    juce::String prefix;
    int justification = juce::Justification::centredLeft;
    bool touchReleaseMode = false;
    // Written directly by some owners; setSelectedId also repaints.
    int selectedId = 0;

    void setItems (const juce::Array<Item>& newItems);
    void setSelectedId (int id);
    int getSelectedId() const { return selectedId; }
    void setTextColour (juce::Colour colour);
    void setFont (const juce::Font& newFont);
    void setLabelFont (const juce::Font& newFont);
    void setListTextColour (juce::Colour colour);
    // The list rows' font: the same font the closed control uses unless a label font is set.
    void setPopupFont (const juce::Font& newFont) { setFont (newFont); }
    void showPopup();

    const juce::Array<Item>& getItems() const { return items; }
    juce::String getLabelText() const;
    juce::Font getLabelFontInUse() const { return labelFontSet ? labelFont : font; }
    const juce::Font& getFont() const { return font; }
    // The colour set, else the look-and-feel's accent.
    juce::Colour getTextColour() const;
    DropdownList* getOpenList() const { return popup.get(); }
    TessarinKovo::HoldMirrorGesture& getHoldGesture() { return hold; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

protected:
    // Touch seam: whether a press or release came from a touch source. Tests override it.
    virtual bool isTouchInput (const juce::MouseEvent& e) const;

private:
    std::unique_ptr<DropdownList> popup;
    juce::Array<Item> items;
    juce::Colour textColour;
    bool textColourSet = false;
    juce::Colour listTextColour;
    bool listTextColourSet = false;
    juce::Font font { juce::FontOptions (14.0f) };
    juce::Font labelFont { juce::FontOptions (14.0f) };
    bool labelFontSet = false;
    TessarinKovo::HoldMirrorGesture hold;
    bool dragged = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsDropdown)
};
