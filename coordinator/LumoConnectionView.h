#pragma once

#include "coordinator/PatchbaySnapshot.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The instance link's routing as a patchbay: generator lanes as jacks on the left, receiver
// numbers as jacks on the right, a drooping cable between them. Hovering a left jack for half a
// second brings its cable forward and dims the rest.
class LumoConnectionView : public juce::Component
{
public:
    static constexpr int rowHeight = 39;
    static constexpr int firstRowY = 30;
    static constexpr int hoverDelayMs = 500;
    static constexpr float dimAlpha = 0.18f;

    struct PatchLayout
    {
        int labelWidth = 0;
        float seqX = 0.0f;
        float leftJackX = 0.0f;
        float rightJackX = 0.0f;

        static float rowTop (int row) noexcept     { return (float) (firstRowY + rowHeight * row); }
        static float rowCentre (int row) noexcept  { return (float) firstRowY + (float) rowHeight * ((float) row + 0.5f); }
    };

    class PatchBody : public juce::Component,
                      public juce::Timer
    {
    public:
        PatchBody();
        ~PatchBody() override;

        PatchLayout computeLayout() const;

        void paint (juce::Graphics&) override;
        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void timerCallback() override;

        std::vector<PatchCable> cables;
        std::vector<int> receiverSeqs;
        juce::Font headerFont { juce::FontOptions (16.0f) };
        juce::Font labelFont { juce::FontOptions (20.0f) };
        juce::Colour cableColour, jackColour, textColour, backgroundColour;
        int hoverIndex = -1;
        PatchCable highlightedCable;
        bool highlightActive = false;

    private:
        void drawCable (juce::Graphics&, float x1, float y1, float x2, float y2, juce::Colour colour, float alpha) const;
        void drawJack (juce::Graphics&, float cx, float cy, juce::Colour colour, bool lit, float alpha) const;
        int highlightedIndex();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchBody)
    };

    LumoConnectionView();
    ~LumoConnectionView() override;

    // A snapshot that differs only in the cables' active flags keeps hover and highlight.
    void setSnapshot (const PatchbaySnapshot& snapshot);
    void updateBodySize();
    void setThumbColour (juce::Colour colour);

    void resized() override;
    void paint (juce::Graphics&) override;

    PatchBody& getBody() noexcept               { return body; }
    const PatchBody& getBody() const noexcept   { return body; }
    juce::Viewport& getViewport() noexcept      { return viewport; }

    // "HAR" for 'H', "KIT" for 'K', else "?".
    static juce::String laneName (char lane);
    // "BD ", "SN ", "HH ", "BD'", "SN'", "HH'" for 1..6, else "?".
    static juce::String channelName (int channel);
    // Letter, lane name and channel name, e.g. "A:HAR:BD'".
    static juce::String cableLabel (const PatchCable& cable);

private:
    PatchBody body;
    juce::Viewport viewport;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumoConnectionView)
};
