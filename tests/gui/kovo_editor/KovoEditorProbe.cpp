#include "gui/kovo_editor/KovoEditorProbe.h"

#include "generator/editor/DrumTabbedComponent.h"
#include "unit/processor/ProcessorTestHost.h"

KovoEditorProbe::KovoEditorProbe (juce::AudioProcessor::WrapperType type)
    : processor (processor_test::makeProcessor (type)), editor (std::make_unique<TessarinKovoEditor> (*processor))
{
}

KovoEditorProbe::~KovoEditorProbe()
{
    editor.reset();
    processor.reset();
}

void KovoEditorProbe::pump (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

juce::Point<int> KovoEditorProbe::centre (juce::Component& c) const
{
    return editor->getLocalArea (&c, c.getLocalBounds()).getCentre();
}

juce::Point<int> KovoEditorProbe::at (juce::Component& c, float fx, float fy) const
{
    const auto r = editor->getLocalArea (&c, c.getLocalBounds());
    return { r.getX() + juce::roundToInt (fx * (float) r.getWidth()), r.getY() + juce::roundToInt (fy * (float) r.getHeight()) };
}

std::optional<juce::Point<int>> KovoEditorProbe::visibleCentre (juce::Component& c) const
{
    return visibleCentre (c, c.getLocalBounds());
}

std::optional<juce::Point<int>> KovoEditorProbe::visibleCentre (juce::Component& c, juce::Rectangle<int> local) const
{
    auto area = editor->getLocalArea (&c, local);
    for (auto* p = c.getParentComponent(); p != nullptr && p != editor.get(); p = p->getParentComponent())
        area = area.getIntersection (editor->getLocalArea (p, p->getLocalBounds()));
    if (area.getWidth() * area.getHeight() * 2 < local.getWidth() * local.getHeight())
        return std::nullopt;
    return area.getCentre();
}

juce::Point<int> KovoEditorProbe::shown (juce::Component& c) const
{
    auto p = visibleCentre (c);
    if (! p.has_value())
        missing.add ((c.getTitle().isNotEmpty() ? c.getTitle() : c.getName()) + ": less than half of it shows");
    return p.value_or (centre (c));
}

juce::Point<int> KovoEditorProbe::shown (juce::Component* c, const juce::String& name) const
{
    if (c == nullptr)
    {
        missing.add (name + ": not found");
        return {};
    }
    return shown (*c);
}

void KovoEditorProbe::press (juce::Component& c)
{
    const auto p = c.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    c.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p,
                                   juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now,
                                   p, now, 1, false));
    pump (1);
}

juce::Point<int> KovoEditorProbe::showTab (int index)
{
    auto& bar = editor->tabs->getTabbedButtonBar();
    const auto button = centre (*bar.getTabButton (index));
    editor->tabs->setCurrentTabIndex (index);
    pump (1);
    return button;
}
