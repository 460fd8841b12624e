#include "generator/editor/AboutOverlay.h"

#include "TessarinResources.h"
#include "core/bindings/update/KovoWebAddresses.h"
#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/GuiScale.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/KovoColourIds.h"
#include "foundation/widgets/CloseCross.h"
#include "generator/editor/ProductVersion.h"
#include "generator/editor/WebPageOpener.h"

#include <cmath>

using namespace KovoColourIds;

AboutOverlay::AcknowledgementsContent::AcknowledgementsContent()
    : text (juce::String::fromUTF8 (TessarinResources::ACKNOWLEDGEMENTS_txt, TessarinResources::ACKNOWLEDGEMENTS_txtSize))
{
}

void AboutOverlay::AcknowledgementsContent::fitToWidth (int width)
{
    if (width == layoutWidth && text == layoutText)
    {
        setTextColour (textColour);
        return;
    }
    juce::AttributedString s (text);
    s.setFont (font);
    s.setColour (textColour);
    s.setWordWrap (juce::AttributedString::byWord);
    layout.createLayout (s, (float) width);
    layoutWidth = width;
    layoutText = text;
    setSize (width, (int) std::ceil (layout.getHeight()));
}

void AboutOverlay::AcknowledgementsContent::setTextColour (juce::Colour colour)
{
    textColour = colour;
    for (auto& line : layout)
        for (auto* run : line.runs)
            run->colour = colour;
    repaint();
}

void AboutOverlay::AcknowledgementsContent::paint (juce::Graphics& g)
{
    layout.draw (g, getLocalBounds().toFloat());
}

//==============================================================================
AboutOverlay::AboutOverlay()
    : icon (juce::Drawable::createFromImageData (TessarinResources::tessarinkovoicon_svg, TessarinResources::tessarinkovoicon_svgSize))
{
    viewport.setViewedComponent (&acknowledgements, false);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (scrollBarThickness);
    addAndMakeVisible (viewport);
    setWantsKeyboardFocus (true);
    setVisible (false);
}

AboutOverlay::~AboutOverlay()
{
    viewport.setViewedComponent (nullptr, false);
}

juce::String AboutOverlay::versionLine (const juce::String& version)
{
    return "Version " + ProductVersion::displayText (version, false);
}

juce::String AboutOverlay::sitePage()
{
    return KovoWebAddresses::productPage();
}

juce::Font AboutOverlay::bodyFont() const
{
    return makeSchemeFont (FontScheme::get().fontBody, *this);
}

juce::Font AboutOverlay::titleFont() const
{
    return makeSchemeFont (FontScheme::get().fontTitle, *this);
}

void AboutOverlay::computeGeometry()
{
    const int w = getWidth(), h = getHeight();
    panel = { (int) (0.34 * w), (int) (0.12 * h), (int) (0.35 * w), (int) (0.86 * h) };

    const auto body = bodyFont(), title = titleFont();
    const float bodyH = body.getHeight(), titleH = title.getHeight();
    const float u = getGuiWidthScale (*this);
    const float iconBottom = (float) panel.getY() + bodyH + 90.0f * u;
    const float titleTop = iconBottom + bodyH;
    const float subtitleTop = titleTop + std::ceil (titleH);
    const float versionTop = subtitleTop + 2.0f * bodyH;
    const float siteTop = versionTop + 2.0f * bodyH;

    auto lineRect = [this, &body, bodyH] (float top, const juce::String& text) {
        const int width = (int) std::ceil (juce::GlyphArrangement::getStringWidth (body, text));
        return juce::Rectangle<int> (panel.getCentreX() - width / 2, (int) top, width, (int) std::ceil (bodyH));
    };
    versionLink = lineRect (versionTop, versionLine (ProductVersion::current));
    siteLink = sitePage().isEmpty() ? juce::Rectangle<int>() : lineRect (siteTop, sitePage());

    const int s = juce::jmax (28, (int) (1.6f * titleH));
    closeButton = { panel.getRight() - 4 - 9 - s, panel.getY() + 4, s, s };
}

void AboutOverlay::paint (juce::Graphics& g)
{
    computeGeometry();
    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 0x80));

    const float radius = getScaledUnit (*this);
    g.setColour (findColour (backgroundColourId));
    g.fillRoundedRectangle (panel.toFloat(), radius);
    g.setColour (findColour (borderColourId));
    g.drawRoundedRectangle (panel.toFloat().reduced (0.5f), radius, 1.0f);

    const auto body = bodyFont(), title = titleFont();
    const float bodyH = body.getHeight(), titleH = title.getHeight();
    const float u = getGuiWidthScale (*this);
    const float side = 90.0f * u;
    const juce::Rectangle<float> iconArea ((float) panel.getCentreX() - side / 2.0f, (float) panel.getY() + bodyH, side, side);
    if (icon != nullptr)
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred, 1.0f);

    const auto primary = findColour (textPrimaryColourId);
    g.setColour (primary);
    const float titleTop = iconArea.getBottom() + bodyH;
    g.setFont (title);
    g.drawText ("Tessarin Kovo", juce::Rectangle<float> ((float) panel.getX(), titleTop, (float) panel.getWidth(), std::ceil (titleH)),
                juce::Justification::centred, true);
    const float subtitleTop = titleTop + std::ceil (titleH);
    g.setFont (body);
    g.drawText ("Generative Drum Sequencer and Arpeggiator",
                juce::Rectangle<float> ((float) panel.getX(), subtitleTop, (float) panel.getWidth(), bodyH),
                juce::Justification::centred, true);

    auto drawLink = [&g] (const juce::Rectangle<int>& r, const juce::String& text, bool underline) {
        if (r.isEmpty())
            return;
        g.drawText (text, r, juce::Justification::centred, false);
        if (underline)
            g.drawLine ((float) r.getX(), (float) r.getBottom() - 1.0f, (float) r.getRight(), (float) r.getBottom() - 1.0f, 1.0f);
    };
    drawLink (versionLink, versionLine (ProductVersion::current), hoveredLink == 0);
    drawLink (siteLink, sitePage(), hoveredLink == 1);

    drawCloseCross (g, closeButton.toFloat());
}

void AboutOverlay::updateLayout()
{
    computeGeometry();
    const int w = getWidth(), h = getHeight();
    const float bodyH = bodyFont().getHeight(), titleH = titleFont().getHeight();
    const float u = getGuiWidthScale (*this);
    const int top = (int) (0.12 * h), pad = (int) bodyH;
    const int header = (int) std::ceil (90.0f * u + titleH + 6.0f * bodyH);
    const int y = top + pad + (int) bodyH + header;
    viewport.setBounds ((int) (0.34 * w) + pad, y, (int) (0.35 * w) - pad - 4, juce::jmax (0, (int) (0.86 * h) + top - pad - y));
    if (isVisible())
        acknowledgements.fitToWidth (juce::jmax (20, viewport.getWidth() - scrollBarThickness));
}

void AboutOverlay::resized()
{
    updateLayout();
}

void AboutOverlay::visibilityChanged()
{
    if (! isVisible())
        return;
    toFront (true);
    // Only a page on screen can take the focus (an editor not yet in a window cannot).
    if (isShowing())
        grabKeyboardFocus();
    updateLayout();
    acknowledgements.fitToWidth (juce::jmax (20, viewport.getMaximumVisibleWidth()));
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, findColour (fillColourId));
    // A theme change recolours the look-and-feel in place, which sends no change to this page.
    acknowledgements.setTextColour (findColour (textPrimaryColourId));
}

void AboutOverlay::lookAndFeelChanged()
{
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, findColour (fillColourId));
    acknowledgements.setTextColour (findColour (textPrimaryColourId));
}

void AboutOverlay::mouseMove (const juce::MouseEvent& e)
{
    computeGeometry();
    const auto p = e.getPosition();
    const int hovered = versionLink.contains (p) ? 0 : (siteLink.contains (p) ? 1 : -1);
    setMouseCursor (hovered >= 0 || closeButton.contains (p) ? juce::MouseCursor::PointingHandCursor
                                                             : juce::MouseCursor::NormalCursor);
    if (hovered != hoveredLink)
    {
        hoveredLink = hovered;
        repaint();
    }
}

void AboutOverlay::mouseDown (const juce::MouseEvent& e)
{
    computeGeometry();
    const auto p = e.getEventRelativeTo (this).getPosition();
    if (versionLink.contains (p) || siteLink.contains (p))
        WebPageOpener::open (sitePage());
    else if (closeButton.contains (p) || ! panel.contains (p))
        setVisible (false);
}

bool AboutOverlay::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;
    setVisible (false);
    return true;
}
