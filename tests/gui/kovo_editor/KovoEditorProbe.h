#pragma once

// A generator editor built in the test process at its default size, to find where its controls
// are: a window that shows the same editor at the same size has them at the same editor
// coordinates. Presses here open the same pickers, so their cells can be measured too.
#include "generator/editor/TessarinKovoEditor.h"
#include "generator/processor/TessarinKovoProcessor.h"

#include <memory>
#include <optional>

class KovoEditorProbe
{
public:
    explicit KovoEditorProbe (juce::AudioProcessor::WrapperType type);
    ~KovoEditorProbe();

    juce::Point<int> centre (juce::Component& c) const;
    // A point at a fraction of a control's width and height.
    juce::Point<int> at (juce::Component& c, float fx, float fy) const;
    // The middle of the part of a control that shows (a picker's cell may be cut by its viewport);
    // none when less than half of it shows.
    std::optional<juce::Point<int>> visibleCentre (juce::Component& c) const;
    // The same for an area of a control, in the control's coordinates.
    std::optional<juce::Point<int>> visibleCentre (juce::Component& c, juce::Rectangle<int> area) const;
    // The middle of a control that shows; a control that does not is added to `missing`.
    juce::Point<int> shown (juce::Component& c) const;
    juce::Point<int> shown (juce::Component* c, const juce::String& name) const;

    // What the measuring could not find, one line each.
    mutable juce::StringArray missing;

    // The first of the cells that `accept`s and shows well enough to be pressed; when none does,
    // the miss is added to `missing` under the name and the point is the editor's origin.
    template <typename Cells, typename Accept>
    juce::Point<int> firstShown (const Cells& cells, Accept accept, const juce::String& name = "a picker cell") const
    {
        for (auto& cell : cells)
            if (accept (*cell))
                if (auto p = visibleCentre (*cell))
                    return *p;
        missing.add (name + ": no such cell shows");
        return {};
    }

    // A press in this process, so what it opens is there to be measured.
    void press (juce::Component& c);
    // Shows a tab here and returns where its button is.
    juce::Point<int> showTab (int index);

    static void pump (int ms = 20);

    std::unique_ptr<TessarinKovoProcessor> processor;
    std::unique_ptr<TessarinKovoEditor> editor;
};
