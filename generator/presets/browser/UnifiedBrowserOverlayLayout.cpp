// The overlay's geometry and painting.
#include "generator/presets/browser/UnifiedBrowserOverlay.h"

#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/GuiScale.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/KovoColourIds.h"
#include "foundation/widgets/CloseCross.h"
#include "generator/presets/FavoritesStore.h"
#include "generator/presets/browser/BrowserDrawing.h"
#include "generator/presets/browser/BrowserIcons.h"

#include <cmath>
#include <utility>

using namespace KovoColourIds;

namespace
{
int ceilWidth (const juce::Font& font, const juce::String& text)
{
    return (int) std::ceil (juce::GlyphArrangement::getStringWidth (font, text));
}
} // namespace

UnifiedBrowserOverlay::Metrics UnifiedBrowserOverlay::metrics() const
{
    const auto w = getWidth();
    Metrics m;
    m.scale = juce::jmax (0.5f, (float) w / 1210.0f);
    m.header = (int) juce::jmax (48.0f, m.scale * 64.0f);
    m.left = (int) juce::jmax (80.0f, (float) w * 0.13f);
    m.columnWidth = (w - m.left) / 4;
    m.row = (int) juce::jmax (26.0f, m.scale * 34.0f);
    return m;
}

int UnifiedBrowserOverlay::warningHeight (const Metrics& m) const
{
    const auto width = m.columnWidth - 16;
    if (infoWarning.isEmpty() || width < 1)
        return 0;
    const auto font = makeSchemeFont (FontScheme::get().fontBody, *this);
    return (int) std::ceil (browserWrappedLayout (infoWarning, font, juce::Colours::white, (float) width).getHeight()) + 14;
}

void UnifiedBrowserOverlay::resized()
{
    const auto m = metrics();
    const auto h = getHeight();
    const auto w = getWidth();
    const auto L = m.left, cw = m.columnWidth, H = m.header, R = m.row;

    for (int i = 0; i < 3; ++i)
    {
        auto& column = columns[(size_t) i];
        column.scale = m.scale;
        column.setBounds (L + i * cw + 1, H, cw - 1, h - H);
        column.updateLayout();
    }

    const std::pair<juce::Component*, int> panel[] = {
        { &openButton, 0 },      { &saveButton, 1 },   { &saveAsButton, 2 },    { &renameButton, 3 },    { &newFolderButton, 4 },
        { &deleteButton, 5 },    { &favoriteButton, 6 }, { &favoritesToggle, 7 }, { &randomizeButton, 8 },
    };
    for (const auto& [component, k] : panel)
        if (component != &randomizeButton || randomizeButton.isVisible())
            component->setBounds (8, H + k * R, L - 16, R);

    closeButton.setBounds (w - 47, (H - 39) / 2, 39, 39);
    layoutHeaderToggles (m);

    if (nameEditor != nullptr)
        nameEditor->setBounds (L + cw, (H - 39) / 2, 2 * cw - 47, 39);
    if (okButton != nullptr)
        okButton->setBounds (L + 3 * cw - 43, (H - 39) / 2, 39, 39);

    layoutDescriptionPanel (m);
}

void UnifiedBrowserOverlay::layoutHeaderToggles (const Metrics& m)
{
    const auto R = m.row;
    const auto y = (m.header - R) / 2;
    const auto x0 = m.left + m.columnWidth + 12;
    const auto room = juce::jmax (0, 2 * m.columnWidth - 24);
    const auto b = (int) ((float) R * 0.45f);
    const auto font = makeSchemeFont (FontScheme::get().fontBody, *this);
    const auto natural = [&] (const Toggle& t) { return ceilWidth (font, t.getTitle()) + 20 + b; };

    if (showsPresets())
    {
        auto ws = natural (loadSequenceToggle), wa = natural (loadArpToggle), wk = natural (keepOpenToggle);
        auto sep = ceilWidth (font, "  |  ");
        const auto total = ws + wa + wk + 2 * sep;
        if (! (total <= room || total < 1))
        {
            const auto f = (double) room / (double) total;
            ws = (int) (ws * f);
            wa = (int) (wa * f);
            wk = (int) (wk * f);
            sep = (int) (sep * f);
        }
        loadSequenceToggle.setBounds (x0, y, ws, R);
        loadArpToggle.setBounds (x0 + ws + sep, y, wa, R);
        keepOpenToggle.setBounds (x0 + ws + sep + wa + sep, y, wk, R);
    }
    else
    {
        keepOpenToggle.setBounds (x0, y, juce::jmin (natural (keepOpenToggle), room), R);
        loadArpToggle.setBounds (x0, y, 0, R);
        loadSequenceToggle.setBounds (x0, y, 0, R);
    }
}

void UnifiedBrowserOverlay::layoutDescriptionPanel (const Metrics& m)
{
    const auto x3 = m.left + 3 * m.columnWidth;
    const auto w4 = getWidth() - x3;
    const auto R = m.row;
    const auto y0 = m.header + warningHeight (m);
    const auto a = ceilWidth (makeSchemeFont (FontScheme::get().fontBody, *this), "AUTHOR");

    if (authorEditor != nullptr)
        authorEditor->setBounds (x3 + a + 20, y0 + 5, w4 - a - 28, R - 7);
    infoEditButton.setBounds (x3 + 8, y0 + R, w4 - 16, R);

    const juce::Rectangle<int> area (x3 + 8, y0 + 2 * R, w4 - 16, juce::jmax (40, getHeight() - (y0 + 2 * R) - 7));
    if (descriptionEditor != nullptr)
        descriptionEditor->setBounds (area);
    if (descriptionViewport != nullptr && descriptionContent != nullptr)
    {
        descriptionViewport->setBounds (area);
        auto width = descriptionViewport->getWidth() - 10;
        if (width < 20)
            width = 200;
        descriptionContent->setSize (width, juce::jmax (descriptionContent->textHeight (width) + 4, descriptionViewport->getHeight()));
    }
}

//==============================================================================
void UnifiedBrowserOverlay::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    const auto corner = getScaledUnit (*this);
    g.setColour (findColour (backgroundColourId));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), corner);
    if (dataSource == nullptr)
        return;

    const auto m = metrics();
    const auto L = m.left, cw = m.columnWidth, H = m.header, R = m.row;
    const auto fill = findColour (fillColourId);
    const auto primary = findColour (textPrimaryColourId);
    const auto body = makeSchemeFont (FontScheme::get().fontBody, *this);

    if (nameEditor != nullptr && nameEditor->isVisible())
    {
        g.setColour (fill);
        g.fillRoundedRectangle (nameEditor->getBounds().toFloat(), corner);
    }

    g.setColour (findColour (accentColourId));
    g.setFont (makeSchemeFont (FontScheme::get().fontTitle, *this));
    g.drawText (dataSource->getTitle(), juce::Rectangle<int> (12, 0, juce::jmax (0, w - 24), H), juce::Justification::centredLeft, true);

    g.setColour (primary);
    drawCloseCross (g, closeButton.getBounds().toFloat());

    g.setColour (fill);
    if (h > H)
        for (const auto x : { L, L + cw, L + 2 * cw, L + 3 * cw })
            g.fillRect (x, H, 1, h - H);
    g.fillRect (0, H - 1, w, 1);

    if (infoVisible)
    {
        const auto x3 = L + 3 * cw;
        const auto y0 = H + warningHeight (m);
        const auto a = ceilWidth (body, "AUTHOR");
        if (infoWarning.isNotEmpty() && cw > 16)
        {
            const auto layout = browserWrappedLayout (infoWarning, body, primary, (float) (cw - 16));
            layout.draw (g, juce::Rectangle<float> ((float) x3 + 8.0f, (float) H + 8.0f, (float) (cw - 16), layout.getHeight()));
        }
        g.setFont (body);
        g.setColour (primary);
        g.drawText ("AUTHOR", juce::Rectangle<int> (x3 + 8, y0, a + 12, R), juce::Justification::centredLeft, false);
        if (! infoEditing)
        {
            g.setColour (findColour (accentColourId));
            g.drawText (infoAuthor, juce::Rectangle<int> (x3 + a + 20, y0, cw - a - 28, R), juce::Justification::centredLeft, true);
        }
        g.setColour (primary);
        g.drawText ("DESCRIPTION", juce::Rectangle<int> (x3 + 8, y0 + R, ceilWidth (body, "DESCRIPTION") + 12, R),
                    juce::Justification::centredLeft, false);
    }

    g.setColour (findColour (borderColourId));
    g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (0, w - 1), (float) juce::jmax (0, h - 1), corner, 1.0f);

    paintButtons (g);
}

void UnifiedBrowserOverlay::paintButtons (juce::Graphics& g)
{
    using Painter = void (*) (juce::Graphics&, float, float, float, const juce::PathStrokeType&);
    const std::pair<juce::TextButton*, Painter> buttons[] = {
        { &openButton, drawOpenIcon },       { &saveButton, drawSaveIcon },           { &saveAsButton, drawSaveIcon },
        { &renameButton, drawRenameIcon },   { &newFolderButton, drawNewFolderIcon }, { &deleteButton, drawDeleteIcon },
        { &favoriteButton, drawStarOutlineIcon }, { &randomizeButton, drawRandomizeIcon },
    };

    const auto selectedIsFavourite = dataSource != nullptr && selectedName.isNotEmpty()
                                     && dataSource->getFavorites().favorites.count (favouriteKey (selectedFolder, selectedName)) > 0;
    g.setFont (makeSchemeFont (FontScheme::get().fontBody, *this));

    for (auto [button, painter] : buttons)
    {
        if (! button->isVisible())
            continue;
        const auto b = button->getBounds().toFloat();
        auto colour = findColour (button->isEnabled() ? textPrimaryColourId : textInactiveColourId);
        if ((button == &deleteButton && deleteArmed) || (button == &saveAsButton && saveAsArmed) || (button == &saveButton && savedFlash))
            colour = findColour (accentColourId);
        if (button == &favoriteButton && button->isEnabled() && selectedIsFavourite)
            painter = drawStarFilledIcon;

        const auto i = b.getHeight() * 0.45f;
        const auto k = i / 24.0f;
        g.setColour (colour);
        painter (g, b.getX() + 4.0f, b.getY() + b.getHeight() / 2.0f - 12.0f * k, k, browserIconStroke (k));

        g.drawText (buttonLabel (*button), juce::Rectangle<int> ((int) (b.getX() + i + 8.0f), (int) b.getY(), (int) (b.getWidth() - i - 12.0f), (int) b.getHeight()),
                    juce::Justification::centredLeft, true);
    }
}

juce::String UnifiedBrowserOverlay::buttonLabel (const juce::TextButton& button) const
{
    if ((&button == &deleteButton && deleteArmed) || (&button == &saveAsButton && saveAsArmed))
        return "YOU SURE?";
    if (&button == &saveButton && savedFlash)
        return "SAVED";
    return button.getTitle();
}

void UnifiedBrowserOverlay::paintOverChildren (juce::Graphics& g)
{
    if (okButton != nullptr && okButton->isVisible())
    {
        const auto b = okButton->getBounds().toFloat();
        const auto k = b.getHeight() * 0.5f / 24.0f;
        g.setColour (findColour (textPrimaryColourId));
        drawSaveIcon (g, b.getCentreX() - 12.0f * k, b.getCentreY() - 12.0f * k, k, browserIconStroke (k));
    }

    g.setColour (findColour (textInactiveColourId));
    g.setFont (makeSchemeFont (FontScheme::get().fontBody, *this));
    for (const auto& [left, right] : { std::pair<Toggle*, Toggle*> { &loadSequenceToggle, &loadArpToggle },
                                       std::pair<Toggle*, Toggle*> { &loadArpToggle, &keepOpenToggle } })
    {
        const auto gap = right->getX() - left->getRight();
        if (left->isVisible() && right->isVisible() && left->getWidth() > 0 && right->getWidth() > 0 && gap > 0)
            g.drawText ("|", juce::Rectangle<int> (left->getRight(), left->getY(), gap, left->getHeight()),
                        juce::Justification::centred, false);
    }
}

