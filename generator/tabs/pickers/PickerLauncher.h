#pragma once

#include "foundation/threading/RelayedParameterAttachment.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace TessarinKovo
{
class PickerOverlay;

// What every launch of a cell's value picker shares, for the editor and the PATTERN tab alike:
// a second click on the cell that opened a picker closes it, the other pickers close, the source
// cell's highlight moves, the OVERLAY CLOSE setting closes a picker after a click, and the open
// picker follows its parameters. The follow attachments stay the owner's members; the launcher
// fills and releases them. Message thread only.
class PickerLauncher
{
public:
    using Follow = std::unique_ptr<RelayedParameterAttachment>;

    // closesAfterClick reads the OVERLAY CLOSE setting; followSlots are the owner's attachments the
    // follows go into, in order.
    PickerLauncher (juce::AudioProcessorValueTreeState& parameters, std::function<bool()> closesAfterClick,
                    std::vector<Follow*> followSlots);

    // True when the picker is made and visible.
    static bool isOpen (const juce::Component* picker);

    // The toggle: a picker that is up for the clicked cell leaves its modal state with -1. True then,
    // and the launch goes no further.
    static bool closeOnSecondClick (juce::Component* picker, bool openedFromThisCell);

    // Each picker that is up, other than keep, leaves its modal state with -1, in the order given.
    static void closePickers (std::initializer_list<juce::Component*> pickers, const juce::Component* keep = nullptr);
    template <typename Pickers>
    static void closePickersIn (const Pickers& pickers, const juce::Component* keep = nullptr)
    {
        for (auto* picker : pickers)
            if (picker != keep && isOpen (picker))
                picker->exitModalState (-1);
    }

    // The picker, made on first use as an always-on-top child of parent, shown in front.
    template <typename Picker>
    static Picker& makeShown (std::unique_ptr<Picker>& picker, juce::Component& parent)
    {
        if (picker == nullptr)
        {
            picker = std::make_unique<Picker>();
            parent.addChildComponent (*picker);
            picker->setAlwaysOnTop (true);
        }
        picker->setVisible (true);
        picker->toFront (false);
        return *picker;
    }

    // The highlight moves from the previous source, when it is another cell, to the clicked cell;
    // setHighlight (cell, on) draws or clears it the way that kind of cell does.
    template <typename Cell, typename SetHighlight>
    static void moveHighlight (Cell*& source, Cell* cell, SetHighlight setHighlight)
    {
        if (source != nullptr && source != cell)
            setHighlight (*source, false);
        source = cell;
        setHighlight (*cell, true);
    }

    // The picker's cell-click hook: with OVERLAY CLOSE on, a click closes the picker a moment later.
    std::function<void()> closeAfterClickHook (PickerOverlay& picker) const;

    // The open picker follows up to two parameters, one per slot, while it is visible; the follows
    // belong to it until the next follow or release. A missing parameter or callback leaves its slot
    // empty.
    void follow (juce::Component& picker, const juce::String& firstId, std::function<void (float)> first,
                 const juce::String& secondId = {}, std::function<void (float)> second = {});
    // Ends the follows when they belong to that picker.
    void releaseFollowsOf (const juce::Component& picker);
    // Ends the follows whichever picker they belong to.
    void releaseFollows();

private:
    juce::AudioProcessorValueTreeState& parameters;
    std::function<bool()> closesAfterClick;
    std::vector<Follow*> slots;
    const juce::Component* following = nullptr;

    JUCE_DECLARE_NON_COPYABLE (PickerLauncher)
};
} // namespace TessarinKovo
