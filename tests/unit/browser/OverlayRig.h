#pragma once

// The browser overlay on a parent of editor size over a real library on disk, with helpers that
// click rows, buttons and toggles the way the framework delivers them and pump the message loop.
#include "support/BrowserLibraryFixture.h"
#include "unit/kovo_editor/KovoEditorPaint.h"

#include "generator/presets/FavoritesStore.h"
#include "generator/presets/MidiMappingManager.h"
#include "generator/presets/browser/UnifiedBrowserOverlay.h"
#include "generator/presets/format/PresetFile.h"

#include <gtest/gtest.h>

namespace overlay_test
{
using editors_test::mouseAt;

// Passes every call on and logs the ones that change something, so a test can tell that none was made.
class SpyDataSource final : public FileMenuDataSource
{
public:
    explicit SpyDataSource (FileMenuDataSource& wrapped) : inner (wrapped) {}

    juce::String getTitle() const override { return inner.getTitle(); }
    juce::String getRootPath() const override { return inner.getRootPath(); }
    std::vector<FileMenuEntry> getEntries (const juce::String& f) override { return inner.getEntries (f); }
    bool isFolderListed (const juce::String& f) const override { return inner.isFolderListed (f); }
    juce::String getCurrentName() const override { return inner.getCurrentName(); }
    juce::String getCurrentFolder() const override { return inner.getCurrentFolder(); }
    bool isModified() const override { return inner.isModified(); }
    bool loadEntry (const juce::String& n, const juce::String& f) override { return log ("load " + n, inner.loadEntry (n, f)); }
    bool saveCurrent() override { return log ("save", inner.saveCurrent()); }
    bool saveAs (const juce::String& n, const juce::String& f) override { return log ("saveAs " + n, inner.saveAs (n, f)); }
    bool deleteEntry (const juce::String& n, const juce::String& f) override { return log ("delete " + n, inner.deleteEntry (n, f)); }
    bool renameEntry (const juce::String& o, const juce::String& n, const juce::String& f) override
    {
        return log ("rename " + o + ">" + n, inner.renameEntry (o, n, f));
    }
    bool createFolder (const juce::String& n, const juce::String& p) override { return log ("createFolder " + n, inner.createFolder (n, p)); }
    bool deleteFolder (const juce::String& p) override { return log ("deleteFolder " + p, inner.deleteFolder (p)); }
    bool renameFolder (const juce::String& o, const juce::String& n) override { return log ("renameFolder " + o + ">" + n, inner.renameFolder (o, n)); }
    bool isFactoryEntry (const juce::String& n, const juce::String& f) const override { return inner.isFactoryEntry (n, f); }
    bool canRandomize() const override { return inner.canRandomize(); }
    void randomize() override
    {
        calls.add ("randomize");
        inner.randomize();
    }
    void refresh() override { inner.refresh(); }
    FavoritesStore& getFavorites() override { return inner.getFavorites(); }
    FileMenuEntryInfo getEntryInfo (const juce::String& n, const juce::String& f) override { return inner.getEntryInfo (n, f); }
    bool setEntryInfo (const juce::String& n, const juce::String& f, const juce::String& a, const juce::String& d) override
    {
        return log ("setInfo " + n, inner.setEntryInfo (n, f, a, d));
    }
    void setCurrentInfo (const juce::String& a, const juce::String& d) override
    {
        calls.add ("setCurrentInfo " + a);
        inner.setCurrentInfo (a, d);
    }

    juce::StringArray calls;

private:
    bool log (const juce::String& call, bool result)
    {
        calls.add (call + (result ? "" : " (refused)"));
        return result;
    }

    FileMenuDataSource& inner;
};

struct OverlayRig
{
    static constexpr int top = 40;

    // Before the overlay: its columns read the theme while it builds them.
    ThemedDefaultLookAndFeel theme;

    // Without user content: a second editor over the library another rig laid out.
    explicit OverlayRig (int width = 1210, int height = 840, bool withUserContent = true)
        : library (juce::AudioProcessor::wrapperType_VST3, withUserContent)
    {
        root.setLookAndFeel (&lookAndFeel);
        root.setSize (width, height + top);
        root.addAndMakeVisible (outside);
        outside.setBounds (0, 0, 20, 20);
        root.addChildComponent (overlay);
        overlay.setBounds (0, top, width, height);
        overlay.onClose = [this] { ++closes; };
        overlay.onLoadArpChanged = [this] (bool on) { arpCalls.push_back (on); };
        overlay.onLoadSequenceChanged = [this] (bool on) { sequenceCalls.push_back (on); };
    }

    ~OverlayRig()
    {
        root.removeChildComponent (&overlay);
        root.setLookAndFeel (nullptr);
    }

    void openPresets() { overlay.open (*library.presets); }
    void openMappings() { overlay.open (*library.mappings); }

    // Runs the message loop for a while, in short turns so timers get their turn too.
    static void pump (int ms = 30)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
        while (juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    BrowserColumn& column (int i) { return overlay.columns[(size_t) i]; }

    // Names as listed, folders with a trailing "/".
    juce::StringArray rows (int i)
    {
        juce::StringArray out;
        for (const auto& r : column (i).rows)
            out.add (r.name + (r.isFolder ? "/" : ""));
        return out;
    }

    int indexOf (int i, const juce::String& name, int occurrence = 0)
    {
        const auto& list = column (i).rows;
        for (size_t k = 0; k < list.size(); ++k)
            if (list[k].name == name && occurrence-- == 0)
                return (int) k;
        ADD_FAILURE() << "no row " << name << " in column " << i;
        return -1;
    }

    juce::Point<float> rowCentre (int i, int index)
    {
        auto& c = column (i);
        return { 40.0f, (float) (c.rowTop (index) + c.rowHeight() / 2) };
    }

    // A press and release on the row, as the list gets them; clicks = 2 is the second of a double click.
    void click (int i, const juce::String& name, int occurrence = 0) { clickRow (i, indexOf (i, name, occurrence), 1); }

    // The framework's order: two clicks, then the double click after the second release.
    void doubleClick (int i, const juce::String& name, int occurrence = 0)
    {
        const auto index = indexOf (i, name, occurrence);
        clickRow (i, index, 1);
        if (clickRow (i, index, 2))
        {
            const auto p = rowCentre (i, index);
            column (i).content.mouseDoubleClick (mouseAt (column (i).content, p.x, p.y, editors_test::leftButton(), 2));
        }
    }

    bool clickRow (int i, int index, int clicks)
    {
        if (index < 0)
            return false;
        const auto p = rowCentre (i, index);
        auto& content = column (i).content;
        content.mouseDown (mouseAt (content, p.x, p.y, editors_test::leftButton(), clicks));
        content.mouseUp (mouseAt (content, p.x, p.y, editors_test::leftButton(), clicks));
        return true;
    }

    // A click through the button's own path: disabled or hidden buttons do nothing.
    void press (juce::TextButton& button)
    {
        if (button.isVisible() && overlay.isVisible())
            button.triggerClick();
        pump();
    }

    void press (UnifiedBrowserOverlay::Toggle& toggle) { toggle.mouseDown (mouseAt (toggle, 2.0f, 2.0f)); }

    void type (const juce::String& text)
    {
        ASSERT_NE (overlay.nameEditor, nullptr);
        overlay.nameEditor->insertTextAtCaret (text);
    }

    // A key as the focused name editor gets it; its Return and Escape act on the next loop turn.
    void key (int code)
    {
        ASSERT_NE (overlay.nameEditor, nullptr);
        overlay.nameEditor->keyPressed (juce::KeyPress (code));
        pump();
    }

    void replaceName (const juce::String& text)
    {
        ASSERT_NE (overlay.nameEditor, nullptr);
        overlay.nameEditor->selectAll();
        type (text);
    }

    static std::set<juce::String> storedFavourites (const juce::String& file)
    {
        FavoritesStore store (file);
        store.load();
        return store.favorites;
    }

    static juce::String authorOf (const juce::File& file)
    {
        const auto xml = PresetFile::read (file);
        return xml != nullptr ? xml->getStringAttribute ("author", "<none>") : "<unreadable>";
    }

    BrowserLibraryFixture library;
    kovo_editor_test::PaintLookAndFeel lookAndFeel;
    juce::Component root, outside;
    UnifiedBrowserOverlay overlay;
    int closes = 0;
    std::vector<bool> arpCalls, sequenceCalls;
};
} // namespace overlay_test
