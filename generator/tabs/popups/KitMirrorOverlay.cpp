#include "generator/tabs/popups/KitMirrorOverlay.h"

#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/GuiScale.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/KovoColourIds.h"

#include <algorithm>
#include <cmath>

namespace
{
const char* const optionNames[KitMirrorOverlay::numOptions] = { "NOTE", "CHANNEL NAME", "LENGTH", "AUX OUT" };

void setFontIfDifferent (juce::Label& label, const juce::Font& font)
{
    if (label.getFont() != font)
        label.setFont (font);
}
} // namespace

KitMirrorOverlay::DestKitButton::DestKitButton (int kitIndex, bool isEnabled) : kit (kitIndex), enabled (isEnabled)
{
    setTitle ("COPY TO KIT " + juce::String (kit + 1));
    setInterceptsMouseClicks (true, false);
}

void KitMirrorOverlay::DestKitButton::paint (juce::Graphics& g)
{
    const float s = (float) std::min (std::max (getWidth() - 4, 0), std::max (getHeight() - 4, 0));
    const float x = ((float) getWidth() - 4.0f - s) / 2.0f + 2.0f;
    const float y = ((float) getHeight() - 4.0f - s) / 2.0f + 2.0f;
    const float scale = getGuiWidthScale (*this) * getGuiTransformScale (*this);

    g.setColour (findColour (KovoColourIds::fillColourId).withAlpha (enabled ? 1.0f : 0.4f));
    g.fillRoundedRectangle (x, y, s, s, 6.0f * scale + 1.25f);
    g.setFont (makeSchemeFont (FontScheme::get().fontButton, *this));
    g.setColour (findColour (KovoColourIds::textHeaderColourId).withAlpha (enabled ? 1.0f : 0.35f));
    g.drawText (juce::String (kit + 1), juce::Rectangle<float> (x, y, s, s).toNearestInt(), juce::Justification::centred, true);
}

void KitMirrorOverlay::DestKitButton::mouseUp (const juce::MouseEvent& e)
{
    if (enabled && getLocalBounds().contains (e.getPosition()) && onClick)
        onClick (kit);
}

//==============================================================================
KitMirrorOverlay::KitMirrorOverlay() : KitPopupPanel (false)
{
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (titleLabel);
    copyLabel.setText ("COPY PARAMETERS:", juce::dontSendNotification);
    copyLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (copyLabel);
    for (int i = 0; i < numOptions; ++i)
    {
        auto& name = optionLabels[(size_t) i];
        name.setText (optionNames[i], juce::dontSendNotification);
        name.setJustificationType (juce::Justification::centredLeft);
        addAndMakeVisible (name);

        auto& value = optionValues[(size_t) i];
        value.setJustificationType (juce::Justification::centredLeft);
        value.setInterceptsMouseClicks (true, false);
        value.addMouseListener (this, false);
        addAndMakeVisible (value);
    }
    refreshOptionTexts();
    applyColours();
}

KitMirrorOverlay::~KitMirrorOverlay()
{
    for (auto& value : optionValues)
        value.removeMouseListener (this);
    destButtons.clear();
    onCopy = nullptr;
}

void KitMirrorOverlay::refreshOptionTexts()
{
    for (int i = 0; i < numOptions; ++i)
        optionValues[(size_t) i].setText (options[(size_t) i] ? "ON" : "OFF", juce::dontSendNotification);
}

void KitMirrorOverlay::applyColours()
{
    const auto header = findColour (KovoColourIds::textHeaderColourId);
    titleLabel.setColour (juce::Label::textColourId, header);
    copyLabel.setColour (juce::Label::textColourId, header);
    for (auto& name : optionLabels)
        name.setColour (juce::Label::textColourId, header);
    for (auto& value : optionValues)
        value.setColour (juce::Label::textColourId, findColour (KovoColourIds::accentColourId));
}

void KitMirrorOverlay::prepare (int sourceKit)
{
    titleLabel.setText ("COPY KIT " + juce::String (sourceKit + 1) + " TO KIT", juce::dontSendNotification);

    for (auto& button : destButtons)
        removeChildComponent (button.get());
    destButtons.clear();
    for (int d = 0; d < 4; ++d)
    {
        auto button = std::make_unique<DestKitButton> (d, d != sourceKit);
        button->onClick = [this] (int kit) { copyTo (kit); };
        addAndMakeVisible (*button);
        destButtons.push_back (std::move (button));
    }

    options = defaultOptions;
    refreshOptionTexts();
    applyColours();
    repaint();
    resized();
    repaint();
}

void KitMirrorOverlay::copyTo (int kit)
{
    if (onCopy)
        onCopy (kit, options[0], options[1], options[2], options[3]);
}

void KitMirrorOverlay::mouseDown (const juce::MouseEvent& e)
{
    for (int i = 0; i < numOptions; ++i)
        if (e.eventComponent == &optionValues[(size_t) i])
        {
            options[(size_t) i] = ! options[(size_t) i];
            refreshOptionTexts();
            return;
        }
}

void KitMirrorOverlay::resized()
{
    const int px = panelRect.getX(), py = panelRect.getY();
    const int innerW = std::max (0, panelRect.getWidth() - 24);
    const int innerH = std::max (0, panelRect.getHeight() - 24);
    if (innerW < 1 || innerH < 1)
        return;

    const auto font = makeSchemeFont (FontScheme::get().fontParameterName, *this);
    const int titleH = std::max (18, (int) (font.getHeight() * 1.4f));
    const int itemH = std::max (22, (int) (font.getHeight() * 1.5f));
    const int leftW = std::min (innerW, (int) std::lround (innerW * 0.55));
    const int rightW = innerW - leftW;
    const int rightX = px + leftW + 12;

    const int n = std::max (1, (int) destButtons.size());
    const int size = buttonSize >= 1 ? buttonSize : std::clamp ((leftW - 8 * n - 8) / n, 24, 56);

    titleLabel.setBounds (px + 12, py + 12, leftW, titleH);
    titleLabel.setFont (font);
    for (size_t i = 0; i < destButtons.size(); ++i)
        destButtons[i]->setBounds (px + 12 + (int) i * (size + 8), py + 20 + titleH, size, size);

    copyLabel.setBounds (rightX, py + 12, rightW, titleH);
    setFontIfDifferent (copyLabel, font);

    const int valueW = std::min (rightW / 3, 56);
    const int nameW = rightW - valueW;
    for (int i = 0; i < numOptions; ++i)
    {
        const int y = py + 12 + titleH + i * itemH;
        optionLabels[(size_t) i].setBounds (rightX, y, nameW, itemH);
        optionValues[(size_t) i].setBounds (rightX + nameW, y, valueW, itemH);
        setFontIfDifferent (optionLabels[(size_t) i], font);
        setFontIfDifferent (optionValues[(size_t) i], font);
    }
}
