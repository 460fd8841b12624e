// What the editor repaints while nothing changes (transport stopped, no pointer, no automation): only
// what still animates, each repaint within its own component, never the whole editor. The areas are
// caught where the framework hands them to the editor's window, in each animation mode and build.
#include "KovoEditorRig.h"

#include "generator/tabs/xy/OpenGLDisplayProbe.h"
#include "generator/tabs/xy/XYPadComponent.h"
#include "support/RunMessagesUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

using kovo_editor_test::EditorRig;
using R = juce::Rectangle<int>;

namespace
{
// Stands in for the window's repaint manager: every area any child of the editor asks to be
// repainted arrives here, in the editor's coordinates. The component owns it once set.
struct RepaintRecorder final : juce::CachedComponentImage
{
    RepaintRecorder (juce::Component& c, std::vector<R>& into) : owner (c), areas (into) {}

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        areas.push_back (owner.getLocalBounds());
        return false;
    }
    bool invalidate (const R& area) override
    {
        areas.push_back (area);
        return false;
    }
    void releaseResources() override {}

    juce::Component& owner;
    std::vector<R>& areas;
};

// The deepest showing component of the editor that holds the whole area.
juce::Component* ownerOf (juce::Component& editor, R area)
{
    juce::Component* found = &editor;
    for (bool deeper = true; deeper;)
    {
        deeper = false;
        for (auto* child : found->getChildren())
            if (child->isVisible() && editor.getLocalArea (child, child->getLocalBounds()).contains (area))
            {
                found = child;
                deeper = true;
                break;
            }
    }
    return found;
}

juce::String describe (juce::Component* c)
{
    juce::String name = c->getName().isNotEmpty() ? c->getName() : juce::String (typeid (*c).name());
    return name;
}

// Repaint areas the editor's children ask for while the message loop runs for a time, and on
// (bounded) until `enough` holds for them, so a late timer on a busy machine is still caught.
std::vector<R> repaintsWhile (TessarinKovoEditor& e, int ms, const std::function<void()>& during = {},
                              const std::function<bool (const std::vector<R>&)>& enough = {})
{
    std::vector<R> areas;
    e.setCachedComponentImage (new RepaintRecorder (e, areas));
    areas.clear(); // setting it repaints everything once
    if (during)
        during();
    EditorRig::pump (ms);
    if (enough)
        runMessagesUntil ([&] { return enough (areas); }, 10000);
    e.setCachedComponentImage (nullptr);
    return areas;
}

// Every area stays inside one component and none is the whole editor; returns the components.
std::map<juce::String, int> expectEachInItsOwnComponent (TessarinKovoEditor& e, const std::vector<R>& areas, const juce::String& label)
{
    std::map<juce::String, int> byOwner;
    for (const auto& area : areas)
    {
        EXPECT_NE (area, e.getLocalBounds()) << label << ": the whole editor";
        auto* owner = ownerOf (e, area);
        EXPECT_NE (owner, &e) << label << ": " << area.toString() << " spans several components";
        ++byOwner[describe (owner)];
    }
    return byOwner;
}
} // namespace

TEST (KovoEditorRepaint, AnIdleEditorRepaintsNothingAndAHitOnlyWhatFlashes)
{
    // No window here: the pad keeps its 2D look in every mode, as when OpenGL is missing.
    OpenGLDisplayProbe::setAnswerSource ([] { return false; });
    struct Case
    {
        const char* build;
        juce::AudioProcessor::WrapperType type;
        int mode;
    };
    const Case cases[] = {
        { "plugin", juce::AudioProcessor::wrapperType_VST3, 0 },           { "plugin", juce::AudioProcessor::wrapperType_VST3, 1 },
        { "plugin", juce::AudioProcessor::wrapperType_VST3, 2 },           { "standalone", juce::AudioProcessor::wrapperType_Standalone, 0 },
        { "standalone", juce::AudioProcessor::wrapperType_Standalone, 1 }, { "standalone", juce::AudioProcessor::wrapperType_Standalone, 2 },
    };

    for (const auto& c : cases)
    {
        EditorRig rig (c.type);
        auto& e = rig.e();
        e.setVisible (true);
        e.xyPad->setAnimationMode (c.mode);
        const auto label = juce::String (c.build) + " mode " + juce::String (c.mode);
        // The opening's own repaints settle: a quiet moment first (an editor that never gets
        // quiet fails below).
        for (int i = 0; i < 50 && ! repaintsWhile (e, 200).empty(); ++i)
        {
        }

        // Transport stopped, no pointer, no automation: every timer runs and nothing needs a repaint.
        const auto idle = repaintsWhile (e, 1000);
        expectEachInItsOwnComponent (e, idle, label + " idle");
        EXPECT_TRUE (idle.empty()) << label << ": " << idle.size() << " repaints while idle";

        // A drum hit: the row lights and the pad's ripples repaint themselves, nothing around them.
        const auto hit = repaintsWhile (e, 400, [&e] { e.handleNotePlayed (110, 0, 0.0, 120.0); },
                                        [&] (const std::vector<R>& areas)
                                        {
                                            return c.mode != 1
                                                   ? ! areas.empty()
                                                   : std::any_of (areas.begin(), areas.end(), [&] (const R& a)
                                                                  { return ownerOf (e, a) == e.xyPad->ripples.get(); });
                                        });
        EXPECT_FALSE (hit.empty()) << label;
        const auto owners = expectEachInItsOwnComponent (e, hit, label + " hit");
        if (c.mode == 1)
        {
            EXPECT_EQ (owners.count (describe (e.xyPad->ripples.get())), 1u) << label << ": the ripples drew nothing";
        }
    }
    OpenGLDisplayProbe::setAnswerSource (nullptr);
}
