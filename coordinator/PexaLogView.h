#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// A scrolling list of text rows, newest at the bottom, with click, shift-click and drag selection,
// Ctrl+A and Ctrl+C. Rows fewer than fit sit at the bottom of the view.
class PexaLogView : public juce::Component
{
public:
    class ListBody : public juce::Component
    {
    public:
        ListBody();

        // Row under y in body coordinates; -1 when there are none or y lies above them.
        int rowAt (int y) const noexcept;
        int rowsTop() const noexcept;

        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        bool keyPressed (const juce::KeyPress&) override;

        std::vector<juce::String> rows;
        juce::Font font { juce::FontOptions (14.0f) };
        int rowHeight = 16;
        juce::Colour textColour, backgroundColour, selectionColour;
        int selectionStart = -1;
        int selectionEnd = -1;
        int anchorRow = -1;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ListBody)
    };

    PexaLogView();
    ~PexaLogView() override;

    // Replaces the rows; a selection that no longer fits is dropped.
    void setRows (const std::vector<juce::String>& newRows);
    void updateContentSize();
    void setThumbColour (juce::Colour colour);

    void resized() override;
    void paint (juce::Graphics&) override;

    ListBody& getBody() noexcept                { return body; }
    const ListBody& getBody() const noexcept    { return body; }
    juce::Viewport& getViewport() noexcept      { return viewport; }

    bool followEnd = true;

private:
    ListBody body;
    juce::Viewport viewport;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PexaLogView)
};
