#include "generator/tabs/popups/KitPopupPanel.h"

#include "foundation/themes/KovoColourIds.h"
#include "generator/tabs/TabHelpers.h"

#include <algorithm>

KitPopupPanel::KitPopupPanel (bool deferAttachment) : deferAttach (deferAttachment)
{
    setInterceptsMouseClicks (true, true);
}

KitPopupPanel::~KitPopupPanel()
{
    detachDetector();
    onCloseRequested = nullptr;
}

void KitPopupPanel::ClickOutsideDetector::mouseDown (const juce::MouseEvent& e)
{
    if (! popup->isVisible())
        return;
    if (e.eventComponent == popup || popup->isParentOf (e.eventComponent))
        return;
    const auto position = popup->getLocalPoint (e.eventComponent, e.getPosition());
    if (popup->passesPress (position))
        return;
    // The press is still under way; the close runs after it, unless the popup went first (its
    // owner's callback would reach a deleted tab).
    if (popup->onCloseRequested)
        TabHelpers::postWhileAlive (juce::Component::SafePointer<KitPopupPanel> (popup), [] (KitPopupPanel& p)
        {
            if (auto close = p.onCloseRequested)
                close();
        });
}

bool KitPopupPanel::hitTest (int x, int y)
{
    return panelRect.contains (x, y);
}

void KitPopupPanel::visibilityChanged()
{
    if (! isVisible())
    {
        detachDetector();
        return;
    }
    if (getParentComponent() == nullptr)
        return;
    if (! deferAttach)
    {
        attachDetector();
        return;
    }
    juce::WeakReference<KitPopupPanel> self (this);
    juce::MessageManager::callAsync ([self]
    {
        if (auto* popup = self.get(); popup != nullptr && popup->isVisible())
            popup->attachDetector();
    });
}

void KitPopupPanel::attachDetector()
{
    auto* parent = getParentComponent();
    if (parent == nullptr || parent == listenedParent)
        return;
    detachDetector();
    parent->addMouseListener (&clickOutsideDetector, true);
    listenedParent = parent;
}

void KitPopupPanel::detachDetector()
{
    // The parent is the one this popup still belongs to, or the listener was never added.
    if (listenedParent != nullptr && listenedParent == getParentComponent())
        listenedParent->removeMouseListener (&clickOutsideDetector);
    listenedParent = nullptr;
}

juce::Path KitPopupPanel::makeOutline (juce::Rectangle<int> panel, juce::Rectangle<int> tab)
{
    const float r = cornerRadius;
    const float x0 = (float) panel.getX() + 1.0f;
    const float y0 = (float) panel.getY() + 1.0f;
    const float x1 = x0 + (float) std::max (0, panel.getWidth() - 2);
    const float y1 = y0 + (float) std::max (0, panel.getHeight() - 2);

    juce::Path p;
    if (tab.getWidth() < 1 || tab.getHeight() < 1)
    {
        p.addRoundedRectangle (x0, y0, x1 - x0, y1 - y0, r);
        return p;
    }

    const float tx0 = (float) tab.getX() + 1.0f;
    const float ty0 = (float) tab.getY() + 1.0f;
    const float tx1 = tx0 + (float) std::max (0, tab.getWidth() - 2);

    p.startNewSubPath (tx0 + r, ty0);
    p.lineTo (tx1 - r, ty0);
    p.quadraticTo (tx1, ty0, tx1, ty0 + r);
    p.lineTo (tx1, y0 - r);
    p.quadraticTo (tx1, y0, tx1 + r, y0);
    p.lineTo (x1 - r, y0);
    p.quadraticTo (x1, y0, x1, y0 + r);
    p.lineTo (x1, y1 - r);
    p.quadraticTo (x1, y1, x1 - r, y1);
    p.lineTo (x0 + r, y1);
    p.quadraticTo (x0, y1, x0, y1 - r);
    p.lineTo (x0, y0 + r);
    p.quadraticTo (x0, y0, x0 + r, y0);
    p.lineTo (tx0 - r, y0);
    p.quadraticTo (tx0, y0, tx0, y0 - r);
    p.lineTo (tx0, ty0 + r);
    p.quadraticTo (tx0, ty0, tx0 + r, ty0);
    p.closeSubPath();
    return p;
}

void KitPopupPanel::paint (juce::Graphics& g)
{
    g.setColour (findColour (KovoColourIds::backgroundColourId));
    g.fillRoundedRectangle (panelRect.toFloat(), cornerRadius);
    g.setColour (findColour (KovoColourIds::accentColourId));
    g.strokePath (makeOutline (panelRect, tabRect), juce::PathStrokeType (2.0f));
}
