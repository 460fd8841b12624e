// The browser's in-place name editor (typing filter, cleaning, refusals) and the author and
// description editing of the selected file.
#include "unit/browser/OverlayRig.h"

#include "generator/presets/LibraryFileOps.h"

#include <functional>

using namespace overlay_test;

namespace
{
juce::File user (const juce::String& path) { return BrowserLibraryFixture::userPresets().getChildFile (path); }
} // namespace

TEST (BrowserNameEditor, CleaningOfTypedNames)
{
    const std::pair<juce::String, juce::String> cases[] = {
        { "  Leading and trailing. . ", "Leading and trailing" },
        { "a<b>c:d\"e/f\\g|h?i*j", "abcdefghij" },
        { juce::String ("tab\tand\nnew line"), "tabandnew line" },
        { "...", "" },
        { "   ", "" },
        { "Keep.inner.dots", "Keep.inner.dots" },
        { juce::String::repeatedString ("x", 250), juce::String::repeatedString ("x", 200) },
        { juce::String::repeatedString ("x", 199) + " y", juce::String::repeatedString ("x", 199) } // cut, then no trailing space
    };
    for (const auto& [typed, clean] : cases)
        EXPECT_EQ (UnifiedBrowserOverlay::cleanTypedName (typed), clean) << typed;

    // Two-byte letters: at most 200 bytes, whole letters only.
    const auto e = juce::String::fromUTF8 ("\xc3\xa9");
    const auto cleaned = UnifiedBrowserOverlay::cleanTypedName (juce::String::repeatedString (e, 150));
    EXPECT_EQ (cleaned.length(), 100);
    EXPECT_EQ (cleaned.getNumBytesAsUTF8(), 200u);
}

TEST (BrowserNameEditor, TypingFiltersAndStopsAtTheLimit)
{
    OverlayRig r;
    auto& o = r.overlay;
    r.openPresets();
    r.press (o.saveAsButton);
    ASSERT_NE (o.nameEditor, nullptr);
    EXPECT_EQ (o.nameEditor->getTitle(), "NAME");
    EXPECT_EQ (o.okButton->getTitle(), "OK");

    r.type ("My/Kit:*1");
    EXPECT_EQ (o.nameEditor->getText(), "MyKit1");

    // Only forbidden characters typed over a selection keep the selected text.
    o.nameEditor->setHighlightedRegion ({ 2, 5 });
    r.type ("?|<");
    EXPECT_EQ (o.nameEditor->getText(), "MyKit1");

    o.nameEditor->clear();
    r.type (juce::String::repeatedString ("n", 260));
    EXPECT_EQ (o.nameEditor->getText().length(), UnifiedBrowserOverlay::maxNameLength);
    r.key (juce::KeyPress::returnKey);
    EXPECT_TRUE (user (juce::String::repeatedString ("n", 200) + ".xml").existsAsFile());
}

TEST (BrowserNameEditor, ReservedAndEmptyNames)
{
    OverlayRig r;
    auto& o = r.overlay;
    SpyDataSource spy (*r.library.presets);
    o.open (spy);

    for (const auto& reserved : { "COM3", "nul.txt", "Lpt9", " aux " })
    {
        SCOPED_TRACE (reserved);
        r.press (o.saveAsButton);
        r.type (reserved);
        r.key (juce::KeyPress::returnKey);
        ASSERT_NE (o.nameEditor, nullptr) << "the editor stays open";
        EXPECT_EQ (o.nameEditor->getText(), reserved);
        EXPECT_EQ (o.editMode, editSaveAs);
        o.cancelPendingEdit();
    }

    // Empty, or nothing left after cleaning: the editor closes and nothing is made.
    for (const auto& empty : { "", "  . .", "..." })
    {
        SCOPED_TRACE (empty);
        r.press (o.newFolderButton);
        r.type (empty);
        r.key (juce::KeyPress::returnKey);
        EXPECT_EQ (o.nameEditor, nullptr);
    }
    EXPECT_TRUE (spy.calls.isEmpty()) << spy.calls.joinIntoString (", ");

    // Leading spaces, trailing dots and spaces are dropped from what is saved.
    r.press (o.saveAsButton);
    r.type ("  Clean me. . ");
    r.key (juce::KeyPress::returnKey);
    EXPECT_TRUE (spy.calls.contains ("saveAs Clean me"));
    EXPECT_TRUE (user ("Clean me.xml").existsAsFile());
}

TEST (BrowserNameEditor, APressElsewhereOrAnotherActionCancels)
{
    OverlayRig r;
    auto& o = r.overlay;
    r.openPresets();

    r.press (o.saveAsButton);
    o.mouseDown (mouseAt (o, (float) o.nameEditor->getX() + 5.0f, (float) o.nameEditor->getY() + 5.0f));
    EXPECT_NE (o.nameEditor, nullptr) << "a press on the editor keeps it";
    o.mouseDown (mouseAt (o, 5.0f, 5.0f));
    EXPECT_EQ (o.nameEditor, nullptr);

    r.press (o.saveAsButton);
    r.click (0, "Drums");
    EXPECT_EQ (o.nameEditor, nullptr) << "a column click cancels";
    EXPECT_FALSE (r.column (0).editActive);

    r.press (o.saveAsButton);
    o.close();
    EXPECT_EQ (o.nameEditor, nullptr);

    // An edit begun in one browser does not carry into the other.
    r.openPresets();
    r.press (o.saveAsButton);
    r.type ("Carried");
    r.openMappings();
    EXPECT_EQ (o.nameEditor, nullptr);
    EXPECT_FALSE (BrowserLibraryFixture::userMappings().getChildFile ("Carried.xml").exists());
}

TEST (BrowserNameEditor, AuthorAndDescriptionEditing)
{
    OverlayRig r;
    auto& o = r.overlay;
    int changes = 0;
    r.library.presets->onChange = [&] { ++changes; };
    r.openPresets();

    r.click (0, "Drums");
    r.click (1, "Fill");
    EXPECT_TRUE (o.infoEditButton.isVisible());
    EXPECT_TRUE (o.infoEditButton.active);
    o.infoEditButton.mouseDown (mouseAt (o.infoEditButton, 3.0f, 3.0f));
    ASSERT_TRUE (o.infoEditing);
    ASSERT_NE (o.authorEditor, nullptr);
    ASSERT_NE (o.descriptionEditor, nullptr);
    EXPECT_TRUE (o.infoEditButton.editing);
    EXPECT_FALSE (o.descriptionViewport->isVisible());
    EXPECT_TRUE (o.descriptionEditor->isMultiLine());
    EXPECT_TRUE (o.descriptionEditor->getReturnKeyStartsNewLine());

    o.authorEditor->setText ("  Ann  ");
    o.descriptionEditor->clear();
    o.descriptionEditor->insertTextAtCaret (juce::String::repeatedString ("d", 1200));
    EXPECT_EQ (o.descriptionEditor->getText().length(), 1000) << "at most 1000 characters";
    o.infoEditButton.mouseDown (mouseAt (o.infoEditButton, 3.0f, 3.0f));
    EXPECT_FALSE (o.infoEditing);
    EXPECT_EQ (o.authorEditor, nullptr);
    EXPECT_EQ (r.authorOf (user ("Drums/Fill.xml")), "Ann");
    EXPECT_EQ (r.library.presets->getEntryInfo ("Fill", "Drums").description, juce::String::repeatedString ("d", 1000));
    EXPECT_EQ (o.infoAuthor, "Ann");
    EXPECT_EQ (changes, 0) << "not the current preset";
    EXPECT_NE (r.library.processor->presetManager->author, "Ann");

    // Only white space is stored as no description; a column click commits the edit.
    o.toggleInfoEdit();
    o.descriptionEditor->setText ("   \n  ");
    r.click (0, "Top");
    EXPECT_FALSE (o.infoEditing);
    EXPECT_EQ (r.library.presets->getEntryInfo ("Fill", "Drums").description, "");

    // The current file: the library's own annotation follows, and its listeners hear of it.
    r.library.presets->loadEntry ("Top", "");
    r.openPresets();
    o.toggleInfoEdit();
    o.authorEditor->setText ("Current Author");
    o.descriptionEditor->setText ("about now");
    o.close();
    EXPECT_EQ (r.authorOf (user ("Top.xml")), "Current Author");
    EXPECT_EQ (r.library.processor->presetManager->author, "Current Author");
    EXPECT_EQ (r.library.processor->presetManager->description, "about now");
    EXPECT_EQ (changes, 1);

    // Nothing changed: nothing is written.
    const auto stamp = user ("Top.xml").getLastModificationTime();
    r.openPresets();
    o.toggleInfoEdit();
    o.toggleInfoEdit();
    EXPECT_EQ (user ("Top.xml").getLastModificationTime(), stamp);
    EXPECT_EQ (changes, 1);
}

// An open info edit belongs to the file it was begun on: every action that changes the selection,
// the view or the files writes it there first, and no editor stays open over another file's info.
TEST (BrowserNameEditor, AnOpenInfoEditIsWrittenOnlyIntoItsOwnFile)
{
    struct Case
    {
        const char* label;
        std::function<void (OverlayRig&)> act;
        const char* editedFileAfter; // where the edited file is once the action is done
    };
    const Case cases[] = {
        { "SHOW", [] (OverlayRig& r) { r.press (r.overlay.favoritesToggle); }, "Drums/Fill.xml" },
        { "SHOW and back", [] (OverlayRig& r) { r.press (r.overlay.favoritesToggle); r.press (r.overlay.favoritesToggle); }, "Drums/Fill.xml" },
        { "SAVE AS",
          [] (OverlayRig& r) {
              r.press (r.overlay.saveAsButton);
              r.type ("Fresh");
              r.key (juce::KeyPress::returnKey);
          },
          "Drums/Fill.xml" },
        { "OPEN kept open, the load failing",
          [] (OverlayRig& r) {
              // Annotated but no preset: its load fails and the browser stays on the current file.
              ASSERT_TRUE (user ("Drums/Fill.xml").replaceWithText (R"(<TessarinKovo author="Before"/>)"));
              r.press (r.overlay.keepOpenToggle);
              r.press (r.overlay.openButton);
          },
          "Drums/Fill.xml" },
        { "NEW FOLDER",
          [] (OverlayRig& r) {
              r.press (r.overlay.newFolderButton);
              r.type ("Ideas");
              r.key (juce::KeyPress::returnKey);
          },
          "Drums/Fill.xml" },
        { "DELETE", [] (OverlayRig& r) { r.press (r.overlay.deleteButton); r.press (r.overlay.deleteButton); }, "" },
        { "RENAME",
          [] (OverlayRig& r) {
              r.press (r.overlay.renameButton);
              r.replaceName ("Filler");
              r.key (juce::KeyPress::returnKey);
          },
          "Drums/Filler.xml" },
        { "FAVORITE", [] (OverlayRig& r) { r.press (r.overlay.favoriteButton); }, "Drums/Fill.xml" },
        { "SAVE", [] (OverlayRig& r) { r.press (r.overlay.saveButton); }, "Drums/Fill.xml" },
        { "RANDOMIZE", [] (OverlayRig& r) { r.press (r.overlay.randomizeButton); }, "Drums/Fill.xml" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        OverlayRig r;
        auto& o = r.overlay;
        r.library.presets->loadEntry ("Top", "");
        const auto top = user ("Top.xml").loadFileAsString();
        const auto topInfo = LibraryFileOps::readInfo (user ("Top.xml"));
        r.openPresets();

        r.click (0, "Drums");
        r.click (1, "Fill");
        o.toggleInfoEdit();
        ASSERT_TRUE (o.infoEditing);
        o.authorEditor->setText ("Fill's author");
        o.descriptionEditor->setText ("typed for Fill");

        c.act (r);
        EXPECT_FALSE (o.infoEditing) << "no editor left open";
        EXPECT_EQ (o.authorEditor, nullptr);

        const auto edited = juce::String (c.editedFileAfter).isEmpty()
                                ? BrowserLibraryFixture::trashFolder().getChildFile ("files/Fill.xml")
                                : user (c.editedFileAfter);
        const auto info = LibraryFileOps::readInfo (edited);
        EXPECT_EQ (info.author, "Fill's author");
        EXPECT_EQ (info.description, "typed for Fill");

        // Whatever the panel shows next, nothing typed reaches another file.
        if (o.isVisible())
        {
            if (o.infoVisible && ! o.infoReadOnly)
                o.toggleInfoEdit();
            o.close();
        }
        if (juce::String (c.label) != "SAVE")
            EXPECT_EQ (user ("Top.xml").loadFileAsString(), top);
        EXPECT_EQ (LibraryFileOps::readInfo (user ("Top.xml")).description, topInfo.description);
        EXPECT_EQ (LibraryFileOps::readInfo (user ("Top.xml")).author, topInfo.author);

        if (juce::String (c.label) == "SAVE AS")
        {
            const auto fresh = LibraryFileOps::readInfo (user ("Drums/Fresh.xml"));
            EXPECT_EQ (fresh.author, "User");
            EXPECT_EQ (fresh.description, topInfo.description) << "a copy of the current file's own description";
        }
    }

    // A file gone behind the browser's back: the edit is dropped, nothing is written anywhere.
    OverlayRig r;
    auto& o = r.overlay;
    r.library.presets->loadEntry ("Top", "");
    const auto top = user ("Top.xml").loadFileAsString();
    r.openPresets();
    r.click (0, "Drums");
    r.click (1, "Fill");
    o.toggleInfoEdit();
    o.descriptionEditor->setText ("typed for Fill");
    ASSERT_TRUE (user ("Drums/Fill.xml").deleteFile());
    r.click (1, "Groove");
    EXPECT_FALSE (o.infoEditing);
    EXPECT_FALSE (user ("Drums/Fill.xml").exists());
    EXPECT_NE (LibraryFileOps::readInfo (user ("Drums/Groove.xml")).description, "typed for Fill");
    o.close();
    EXPECT_EQ (user ("Top.xml").loadFileAsString(), top);
}
