// One browser column on its own: row geometry and hit test, layout and scrolling, what clicks,
// drags and double clicks report, and what the rows paint.
#include "unit/kovo_editor/KovoEditorPaint.h"

#include "generator/presets/FavoritesStore.h"
#include "generator/presets/browser/BrowserColumn.h"

#include <gtest/gtest.h>

using editors_test::mouseAt;
using namespace kovo_editor_test;

namespace
{
FileMenuEntry folder (const juce::String& name) { return { name, name, true, false }; }
FileMenuEntry file (const juce::String& name, bool factory = false) { return { name, name, false, factory }; }

std::vector<FileMenuEntry> mixed (int folders, int files)
{
    std::vector<FileMenuEntry> rows;
    for (int i = 0; i < folders; ++i)
        rows.push_back (folder ("Folder " + juce::String (i)));
    for (int i = 0; i < files; ++i)
        rows.push_back (file ("File " + juce::String (i)));
    return rows;
}

struct ColumnRig
{
    explicit ColumnRig (std::vector<FileMenuEntry> rows = mixed (2, 3), int height = 400)
    {
        column.setLookAndFeel (&lookAndFeel);
        column.setBounds (0, 0, 262, height);
        column.setEntries (rows, {}, {});
        column.onFolderSelected = [this] (const juce::String& n) { log.add ("folder " + n); };
        column.onFolderDeselected = [this] { log.add ("folder off"); };
        column.onEntrySelected = [this] (const juce::String& n) { log.add ("file " + n); };
        column.onEntryDeselected = [this] { log.add ("file off"); };
        column.onEntryDoubleClicked = [this] (const juce::String& n) { log.add ("double " + n); };
        column.onEmptyClicked = [this] { log.add ("empty"); };
    }
    ~ColumnRig() { column.setLookAndFeel (nullptr); }

    // A press at y, an optional drag by dragBy pixels, and the release where the pointer ended.
    void clickAt (int y, int dragBy = 0)
    {
        auto& content = column.content;
        const juce::Point<float> down (40.0f, (float) y), now (40.0f, (float) (y + dragBy));
        const auto event = [&] (juce::Point<float> at) {
            const auto t = juce::Time::getCurrentTime();
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, editors_test::leftButton(), 1.0f, 0, 0,
                                     0, 0, &content, &content, t, down, t, 1, dragBy != 0);
        };
        content.mouseDown (event (down));
        if (dragBy != 0)
            content.mouseDrag (event (now));
        content.mouseUp (event (now));
    }

    void clickRow (int index) { clickAt (column.rowTop (index) + column.rowHeight() / 2); }

    PaintLookAndFeel lookAndFeel;
    BrowserColumn column;
    juce::StringArray log;
};
} // namespace

TEST (BrowserColumn, RowHeightSeparatorAndHitTest)
{
    struct Case
    {
        float scale;
        int folders, files, height, separator;
    };
    const Case cases[] = {
        { 0.7f, 2, 3, 26, 2 }, // never below 26
        { 1.0f, 2, 3, 34, 2 },
        { 1.5f, 2, 3, 51, 2 },
        { 1.0f, 4, 0, 34, -1 }, // folders only
        { 1.0f, 0, 4, 34, -1 }, // files only
        { 1.0f, 0, 1, 34, -1 }, // a single row
        { 1.0f, 1, 0, 34, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.scale) + " " + juce::String (c.folders) + "/" + juce::String (c.files));
        ColumnRig r (mixed (c.folders, c.files));
        r.column.scale = c.scale;
        const auto h = r.column.rowHeight();
        EXPECT_EQ (h, c.height);
        EXPECT_EQ (r.column.separatorIndex(), c.separator);
        const auto rows = c.folders + c.files;
        EXPECT_EQ (r.column.contentHeight(), rows * h + (c.separator >= 0 ? h : 0));
        for (int i = 0; i < rows; ++i)
        {
            const auto top = i * h + (c.separator >= 0 && i >= c.separator ? h : 0);
            EXPECT_EQ (r.column.rowTop (i), top);
            EXPECT_EQ (r.column.rowAt (top + 1), i);
            EXPECT_EQ (r.column.rowAt (top + h - 1), i);
        }
        EXPECT_EQ (r.column.rowAt (r.column.contentHeight() + 1), -1);
    }

    // The gap between folders and files maps to the first file in its upper half and to the last
    // folder in its lower half.
    ColumnRig r;
    const auto h = r.column.rowHeight();
    EXPECT_EQ (r.column.rowAt (2 * h + 1), 2);
    EXPECT_EQ (r.column.rowAt (2 * h + h / 2), 2);
    EXPECT_EQ (r.column.rowAt (2 * h + h / 2 + 1), 1);
}

TEST (BrowserColumn, ClicksSelectToggleAndReport)
{
    ColumnRig r;
    r.clickRow (2);
    EXPECT_EQ (r.column.selectedFileName, "File 0");
    r.clickRow (2);
    EXPECT_EQ (r.column.selectedFileName, "");
    r.clickRow (3);
    r.clickRow (0);
    EXPECT_EQ (r.column.openFolderName, "Folder 0");
    EXPECT_EQ (r.column.selectedFileName, "") << "a folder click clears the file selection";
    r.clickRow (0);
    EXPECT_EQ (r.column.openFolderName, "");
    r.clickAt (r.column.contentHeight() + 5);
    EXPECT_EQ (r.log, juce::StringArray ({ "file File 0", "file off", "file File 1", "folder Folder 0", "folder off", "empty" }));

    // A click in the upper half of the gap selects the first file; one in its lower half opens the last folder.
    r.log.clear();
    const auto h = r.column.rowHeight();
    r.clickAt (2 * h + h / 2 - 3);
    r.clickAt (2 * h + h / 2 + 3);
    EXPECT_EQ (r.log, juce::StringArray ({ "file File 0", "folder Folder 1" }));
}

TEST (BrowserColumn, DragsScrollInsteadOfSelecting)
{
    ColumnRig r;
    const auto y = r.column.rowTop (3) + 5;
    r.clickAt (y, 7);
    EXPECT_TRUE (r.log.isEmpty()) << "a 7-pixel drag selects nothing";
    r.clickAt (y, 6);
    EXPECT_EQ (r.log, juce::StringArray ({ "file File 1" })) << "a 6-pixel wobble still selects";
    EXPECT_EQ (r.column.viewport.getScrollOnDragMode(), juce::Viewport::ScrollOnDragMode::all);
}

TEST (BrowserColumn, DoubleClicksReportFilesOnly)
{
    ColumnRig r;
    for (const int row : { 0, 3 })
    {
        auto& content = r.column.content;
        const auto y = (float) (r.column.rowTop (row) + 5);
        for (int click = 1; click <= 2; ++click)
        {
            content.mouseDown (mouseAt (content, 40.0f, y, editors_test::leftButton(), click));
            content.mouseUp (mouseAt (content, 40.0f, y, editors_test::leftButton(), click));
        }
        content.mouseDoubleClick (mouseAt (content, 40.0f, y, editors_test::leftButton(), 2));
    }
    EXPECT_EQ (r.log, juce::StringArray ({ "folder Folder 0", "folder off", "file File 1", "file off", "double File 1" }))
        << "both clicks of a double click also arrive as single clicks";
}

TEST (BrowserColumn, LayoutNarrowsLongListsAndCentresTheSelection)
{
    ColumnRig fits (mixed (2, 3), 400);
    EXPECT_EQ (fits.column.content.getWidth(), 262);
    EXPECT_EQ (fits.column.content.getHeight(), 400);

    auto many = mixed (3, 40);
    ColumnRig tall (many, 300);
    EXPECT_EQ (tall.column.content.getWidth(), 252) << "a list taller than the view leaves room for the scroll bar";
    EXPECT_EQ (tall.column.content.getHeight(), tall.column.contentHeight());

    tall.column.setEntries (many, "File 30", {});
    const auto h = tall.column.rowHeight();
    EXPECT_EQ (tall.column.viewport.getViewPositionY(), (h / 2 - 300 / 2) + tall.column.rowTop (33));
    EXPECT_FALSE (tall.column.scrollToSelectedPending);

    tall.column.setEntries (many, "File 39", {});
    EXPECT_EQ (tall.column.viewport.getViewPositionY(), tall.column.contentHeight() - 300) << "clamped at the end";

    tall.column.viewport.setViewPosition (0, 40);
    tall.column.setEntries (many, "Folder 1", {});
    EXPECT_EQ (tall.column.viewport.getViewPositionY(), 40) << "a folder name is no file row: nothing scrolls";
    EXPECT_FALSE (tall.column.scrollToSelectedPending);

    // Without a height yet the scroll waits for the first layout.
    BrowserColumn unsized;
    unsized.setEntries (many, "File 30", {});
    EXPECT_TRUE (unsized.scrollToSelectedPending);
    unsized.setBounds (0, 0, 262, 300);
    EXPECT_FALSE (unsized.scrollToSelectedPending);
    EXPECT_GT (unsized.viewport.getViewPositionY(), 0);

    tall.column.clear();
    EXPECT_TRUE (tall.column.rows.empty());
    EXPECT_EQ (tall.column.content.getHeight(), 300);
}

TEST (BrowserColumn, PaintsHighlightsStarsTagsAndTheEditBar)
{
    const auto favourites = juce::File::createTempFile ("json");
    FavoritesStore store (favourites.getFullPathName());
    store.favorites = { "Drums/Fav", "Drums/Edited" };

    ColumnRig r ({ folder ("Open"), { "Fav", "", false, false }, { "Edited", "", false, false }, file ("Factory", true), file ("Plain") });
    r.column.favorites = &store;
    r.column.folderPath = "Drums";
    r.column.openFolderName = "Open";
    r.column.editName = "Edited";
    r.column.editIsFolder = false;
    r.column.showFactoryTag = true;
    r.column.editActive = true;

    const auto image = renderWith (r.column, r.lookAndFeel);
    const auto h = r.column.rowHeight();
    const auto rowBand = [&] (int index, int x0, int x1) {
        const auto y = r.column.rowTop (index);
        return image.getClippedImage ({ x0, y + 2, x1 - x0, h - 4 });
    };
    const auto w = r.column.content.getWidth();
    const auto starX = (int) ((float) w - 0.45f * (float) h - 8.0f);

    EXPECT_GT (countNear (rowBand (0, 2, 8), Ink::fill), 0) << "the open folder is filled";
    EXPECT_GT (countNear (rowBand (1, starX, w - 8), Ink::textPrimary), 10) << "a favourite shows its star (key from the folder path)";
    EXPECT_GT (countNear (rowBand (2, 2, 8), Ink::accent), 0) << "the edited row is Accent";
    EXPECT_GT (countNear (rowBand (2, starX, w - 8), Ink::textPrimary), 10) << "its star stays TextPrimary";
    EXPECT_EQ (countNear (rowBand (4, starX, w - 8), Ink::textPrimary), 0) << "no star for a plain row";
    EXPECT_GT (countNear (rowBand (0, w - 18, w - 8), Ink::textPrimary), 0) << "folders show a chevron";
    EXPECT_EQ (countNear (image.getClippedImage ({ 0, 0, r.column.getWidth(), 3 }), Ink::accent), r.column.getWidth() * 3)
        << "the edit bar spans the top";

    // The factory tag widens the label: "[F] Factory" reaches further right than "Factory" alone.
    const auto labelRight = [&] {
        const auto band = rowBand (3, 8, w - 32);
        return extentOf (band, Ink::textPrimary).getRight();
    };
    const auto tagged = labelRight();
    r.column.showFactoryTag = false;
    const auto untaggedImage = renderWith (r.column, r.lookAndFeel);
    const auto y = r.column.rowTop (3);
    EXPECT_GT (tagged, extentOf (untaggedImage.getClippedImage ({ 8, y + 2, w - 40, h - 4 }), Ink::textPrimary).getRight());
    favourites.deleteFile();
}
