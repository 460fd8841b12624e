#include "coordinator/LumoConnectionView.h"

#include <cmath>

namespace
{
juce::uint8 scaledAlpha (juce::uint8 alpha, float factor)
{
    return (juce::uint8) juce::jmin (255, juce::roundToInt ((float) alpha * factor));
}

juce::Colour withScaledAlpha (juce::Colour c, float factor)
{
    return c.withAlpha (scaledAlpha (c.getAlpha(), factor));
}

juce::Colour scaledRgb (juce::Colour c, float factor)
{
    return juce::Colour ((juce::uint8) ((float) c.getRed() * factor), (juce::uint8) ((float) c.getGreen() * factor),
                         (juce::uint8) ((float) c.getBlue() * factor), c.getAlpha());
}

// Moves each of red, green and blue toward white, keeping the given share of the distance.
juce::Colour towardWhite (juce::Colour c, float keep)
{
    const auto lift = [keep] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) * keep); };
    return juce::Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()), c.getAlpha());
}

bool sameCable (const PatchCable& a, const PatchCable& b)
{
    return a.letter == b.letter && a.lane == b.lane && a.channel == b.channel && a.receiverSeq == b.receiverSeq;
}

juce::Colour colourOr (std::uint32_t argb, juce::Colour fallback)
{
    return argb != 0 ? juce::Colour (argb) : fallback;
}
} // namespace

//==============================================================================
LumoConnectionView::PatchBody::PatchBody() = default;

LumoConnectionView::PatchBody::~PatchBody()
{
    stopTimer();
}

LumoConnectionView::PatchLayout LumoConnectionView::PatchBody::computeLayout() const
{
    PatchLayout layout;
    const float w = (float) getWidth();
    layout.labelWidth = (int) std::ceil (juce::GlyphArrangement::getStringWidth (labelFont, "A:HAR:BD'")) + 2;
    layout.seqX = w - 46.0f;
    layout.leftJackX = (float) layout.labelWidth + 9.0f;
    layout.rightJackX = w - 58.0f;
    return layout;
}

int LumoConnectionView::PatchBody::highlightedIndex()
{
    if (! highlightActive)
        return -1;

    for (int i = 0; i < (int) cables.size(); ++i)
        if (sameCable (cables[(size_t) i], highlightedCable))
            return i;

    highlightActive = false;
    return -1;
}

void LumoConnectionView::PatchBody::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (backgroundColour);

    g.setFont (headerFont);
    g.setColour (textColour);
    g.drawText ("KOVO", juce::Rectangle<int> (0, 8, 80, 22), juce::Justification::centredLeft, false);
    g.drawText ("PEXA", juce::Rectangle<int> (w - 98, 8, 80, 22), juce::Justification::centredRight, false);

    if (cables.empty() && receiverSeqs.empty())
    {
        g.setFont (labelFont);
        g.setColour (textColour.withAlpha ((juce::uint8) 128));
        g.drawText ("No active connections", getLocalBounds(), juce::Justification::centred, false);
        return;
    }

    const auto layout = computeLayout();
    const int hl = highlightedIndex();
    const bool dimming = hl >= 0;
    const float others = dimming ? dimAlpha : 1.0f;

    const auto rowOf = [this] (int seq)
    {
        for (int j = 0; j < (int) receiverSeqs.size(); ++j)
            if (receiverSeqs[(size_t) j] == seq)
                return j;
        return -1;
    };

    for (int i = 0; i < (int) cables.size(); ++i)
    {
        if (i == hl)
            continue;

        const auto& cable = cables[(size_t) i];
        const int j = rowOf (cable.receiverSeq);

        if (j >= 0)
            drawCable (g, layout.leftJackX, PatchLayout::rowCentre (i), layout.rightJackX, PatchLayout::rowCentre (j),
                       colourOr (cable.colour, cableColour), others);
    }

    if (dimming)
    {
        const int j = rowOf (highlightedCable.receiverSeq);

        if (j >= 0)
            drawCable (g, layout.leftJackX, PatchLayout::rowCentre (hl), layout.rightJackX, PatchLayout::rowCentre (j),
                       colourOr (cables[(size_t) hl].colour, cableColour), 1.0f);
    }

    g.setFont (labelFont);

    for (int i = 0; i < (int) cables.size(); ++i)
    {
        const auto& cable = cables[(size_t) i];
        const float a = (! dimming || i == hl) ? 1.0f : dimAlpha;
        const juce::Rectangle<float> area (0.0f, PatchLayout::rowTop (i), (float) layout.labelWidth, (float) rowHeight);

        g.setColour (withScaledAlpha (textColour, a));
        g.drawText (cableLabel (cable), area, juce::Justification::centredLeft, true);
        drawJack (g, layout.leftJackX, PatchLayout::rowCentre (i), colourOr (cable.colour, cableColour), cable.active, a);
    }

    for (int j = 0; j < (int) receiverSeqs.size(); ++j)
    {
        const int seq = receiverSeqs[(size_t) j];
        const float a = (! dimming || seq == highlightedCable.receiverSeq) ? 1.0f : dimAlpha;

        int count = 0;
        bool lit = false;
        std::uint32_t onlyColour = 0;

        for (const auto& cable : cables)
        {
            if (cable.receiverSeq != seq)
                continue;

            ++count;
            lit = lit || cable.active;
            onlyColour = cable.colour;
        }

        const auto colour = (count == 1 && onlyColour != 0) ? juce::Colour (onlyColour) : jackColour;
        drawJack (g, layout.rightJackX, PatchLayout::rowCentre (j), colour, lit, a);

        g.setColour (withScaledAlpha (textColour, a));
        g.drawText (juce::String (seq), juce::Rectangle<float> (layout.seqX, PatchLayout::rowTop (j), 28.0f, (float) rowHeight),
                    juce::Justification::centredRight, false);
    }
}

void LumoConnectionView::PatchBody::drawCable (juce::Graphics& g, float x1, float y1, float x2, float y2,
                                               juce::Colour colour, float alpha) const
{
    const float dx = x2 - x1;
    const float c = 0.45f * dx;
    const float sag = juce::jmin (std::abs (dx) * 0.16f, 40.0f);

    juce::Path path;
    path.startNewSubPath (x1, y1);
    path.cubicTo (x1 + c, y1 + sag, x2 - c, y2 + sag, x2, y2);

    const auto stroke = [&g, &path] (float width, juce::Colour col, float yShift)
    {
        g.setColour (col);
        g.strokePath (path, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                      juce::AffineTransform::translation (0.0f, yShift));
    };

    stroke (5.0f, juce::Colours::black.withAlpha (0.35f * alpha), 2.0f);
    stroke (4.5f, withScaledAlpha (scaledRgb (colour, 0.625f), alpha), 0.0f);
    stroke (3.0f, withScaledAlpha (colour, alpha), 0.0f);
    stroke (1.0f, withScaledAlpha (towardWhite (colour, 0.6666667f), alpha), 0.0f);
}

void LumoConnectionView::PatchBody::drawJack (juce::Graphics& g, float cx, float cy, juce::Colour colour, bool lit,
                                              float alpha) const
{
    // Dimmed jacks fade into the background rather than turning transparent.
    const auto faded = [this, alpha] (juce::Colour c) { return c.interpolatedWith (backgroundColour, 1.0f - alpha); };
    const auto circle = juce::Rectangle<float> (16.0f, 16.0f).withCentre ({ cx, cy });
    const auto rim = faded (towardWhite (colour, 0.8333333f));

    if (lit)
    {
        g.setColour (faded (colour));
        g.fillEllipse (circle);
    }
    else
    {
        g.setGradientFill (juce::ColourGradient (faded (towardWhite (colour, 0.6666667f)), cx - 3.2f, cy - 3.2f,
                                                 faded (scaledRgb (colour, 0.71428573f)), cx + 8.0f, cy + 8.0f, true));
        g.fillEllipse (circle);
        g.setColour (faded (scaledRgb (backgroundColour, 0.7692308f)));
        g.fillEllipse (juce::Rectangle<float> (7.2f, 7.2f).withCentre ({ cx, cy }));
    }

    g.setColour (rim);
    g.drawEllipse (circle, 1.0f);
}

void LumoConnectionView::PatchBody::mouseMove (const juce::MouseEvent& e)
{
    const auto layout = computeLayout();
    int n = -1;

    for (int i = 0; i < (int) cables.size(); ++i)
    {
        const float dx = e.position.x - layout.leftJackX;
        const float dy = e.position.y - PatchLayout::rowCentre (i);

        if (dx * dx + dy * dy <= 64.0f)
        {
            n = i;
            break;
        }
    }

    if (n == hoverIndex)
        return;

    hoverIndex = n;
    stopTimer();

    if (n >= 0)
        startTimer (hoverDelayMs);

    if (highlightActive)
    {
        highlightActive = false;
        repaint();
    }
}

void LumoConnectionView::PatchBody::mouseExit (const juce::MouseEvent&)
{
    highlightActive = false;
    hoverIndex = -1;
    stopTimer();
    repaint();
}

void LumoConnectionView::PatchBody::timerCallback()
{
    stopTimer();

    if (hoverIndex >= 0 && hoverIndex < (int) cables.size())
    {
        highlightedCable = cables[(size_t) hoverIndex];
        highlightActive = true;
        repaint();
    }
}

//==============================================================================
LumoConnectionView::LumoConnectionView()
{
    viewport.setViewedComponent (&body, false);
    viewport.setScrollBarsShown (true, false);
    viewport.getVerticalScrollBar().setAutoHide (false);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
    addAndMakeVisible (viewport);
}

LumoConnectionView::~LumoConnectionView() = default;

void LumoConnectionView::setSnapshot (const PatchbaySnapshot& snapshot)
{
    bool sameShape = snapshot.cables.size() == body.cables.size() && snapshot.receiverSeqs == body.receiverSeqs;

    for (size_t i = 0; sameShape && i < snapshot.cables.size(); ++i)
        sameShape = sameCable (snapshot.cables[i], body.cables[i]) && snapshot.cables[i].colour == body.cables[i].colour;

    if (sameShape)
    {
        bool changed = false;

        for (size_t i = 0; i < snapshot.cables.size(); ++i)
        {
            changed = changed || body.cables[i].active != snapshot.cables[i].active;
            body.cables[i].active = snapshot.cables[i].active;
        }

        if (changed)
            body.repaint();

        return;
    }

    body.cables = snapshot.cables;
    body.receiverSeqs = snapshot.receiverSeqs;
    body.highlightActive = false;
    body.hoverIndex = -1;
    body.stopTimer();
    updateBodySize();
    body.repaint();
}

void LumoConnectionView::updateBodySize()
{
    const int rows = (int) juce::jmax (body.cables.size(), body.receiverSeqs.size());
    const int width = juce::jmax (0, viewport.getWidth() - viewport.getScrollBarThickness());
    const int height = juce::jmax (viewport.getHeight(), rows * rowHeight + 38);
    body.setBounds (body.getX(), body.getY(), width, height);
}

void LumoConnectionView::setThumbColour (juce::Colour colour)
{
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, colour);
}

void LumoConnectionView::resized()
{
    viewport.setBounds (getLocalBounds());
    updateBodySize();
}

void LumoConnectionView::paint (juce::Graphics& g)
{
    g.fillAll (body.backgroundColour);
}

juce::String LumoConnectionView::laneName (char lane)
{
    if (lane == 'H') return "HAR";
    if (lane == 'K') return "KIT";
    return "?";
}

juce::String LumoConnectionView::channelName (int channel)
{
    static const char* const names[] = { "BD ", "SN ", "HH ", "BD'", "SN'", "HH'" };
    return channel >= 1 && channel <= 6 ? juce::String (names[channel - 1]) : juce::String ("?");
}

juce::String LumoConnectionView::cableLabel (const PatchCable& cable)
{
    return juce::String::charToString ((juce::juce_wchar) (unsigned char) cable.letter) + ":" + laneName (cable.lane)
         + ":" + channelName (cable.channel);
}
