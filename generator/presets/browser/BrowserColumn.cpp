#include "generator/presets/browser/BrowserColumn.h"

#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/KovoColourIds.h"
#include "generator/presets/FavoritesStore.h"
#include "generator/presets/browser/BrowserIcons.h"

using namespace KovoColourIds;

BrowserColumn::BrowserColumn()
{
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::all);
    addAndMakeVisible (viewport);
}

void BrowserColumn::setEntries (const std::vector<FileMenuEntry>& entries, const juce::String& selectedFile,
                                const juce::String& openFolder)
{
    rows = entries;
    selectedFileName = selectedFile;
    openFolderName = openFolder;
    selectedFilePath.clear();
    scrollToSelectedPending = selectedFile.isNotEmpty();
    updateLayout();
}

void BrowserColumn::clear()
{
    rows.clear();
    selectedFileName.clear();
    openFolderName.clear();
    editName.clear();
    selectedFilePath.clear();
    clickedPath.clear();
    editActive = false;
    scrollToSelectedPending = false;
    updateLayout();
}

int BrowserColumn::rowHeight() const
{
    return juce::jmax ((int) (34.0f * scale), 26);
}

int BrowserColumn::separatorIndex() const
{
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i - 1].isFolder && ! rows[i].isFolder)
            return (int) i;
    return -1;
}

int BrowserColumn::rowTop (int index) const
{
    const auto h = rowHeight();
    const auto separator = separatorIndex();
    return index * h + (separator >= 0 && index >= separator ? h : 0);
}

int BrowserColumn::rowAt (int y) const
{
    const auto h = rowHeight();
    const auto s = separatorIndex();
    int index = y / h;
    if (s >= 0 && y > s * h + h / 2)
        index = (y - h) / h;
    return y >= 0 && index >= 0 && index < (int) rows.size() ? index : -1;
}

int BrowserColumn::contentHeight() const
{
    return (int) rows.size() * rowHeight() + (separatorIndex() >= 0 ? rowHeight() : 0);
}

juce::String BrowserColumn::favouriteKeyOf (const FileMenuEntry& row) const
{
    if (row.path.isNotEmpty())
        return row.path;
    if (folderPath.isNotEmpty())
        return folderPath + "/" + row.name;
    return row.name;
}

bool BrowserColumn::isSelectedRow (const FileMenuEntry& row) const
{
    return ! row.isFolder && ! row.isPlaceholder && row.name == selectedFileName && (selectedFilePath.isEmpty() || row.path == selectedFilePath);
}

void BrowserColumn::updateLayout()
{
    const auto h = rowHeight();
    const auto total = contentHeight();
    const auto viewHeight = viewport.getHeight();
    const auto width = total > viewHeight ? viewport.getWidth() - 10 : viewport.getWidth();
    content.setSize (juce::jmax (0, width), juce::jmax (viewHeight, total));
    content.repaint();
    viewport.repaint();

    if (! scrollToSelectedPending || viewHeight < 1)
        return;

    for (size_t i = 0; i < rows.size(); ++i)
        if (! rows[i].isFolder && rows[i].name == selectedFileName)
        {
            const auto top = (h / 2 - viewHeight / 2) + rowTop ((int) i);
            viewport.setViewPosition (0, juce::jlimit (0, juce::jmax (0, content.getHeight() - viewHeight), top));
            break;
        }
    scrollToSelectedPending = false;
}

void BrowserColumn::resized()
{
    viewport.setBounds (getLocalBounds());
    updateLayout();
}

void BrowserColumn::parentHierarchyChanged()
{
    if (getParentComponent() != nullptr)
        viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, findColour (fillColourId));
}

void BrowserColumn::paintOverChildren (juce::Graphics& g)
{
    if (! editActive)
        return;
    g.setColour (findColour (accentColourId));
    g.fillRect (0, 0, getWidth(), 3);
}

void BrowserColumn::rowClicked (int index)
{
    if (index < 0 || rows[(size_t) index].isPlaceholder)
    {
        if (onEmptyClicked)
            onEmptyClicked();
        return;
    }

    const auto row = rows[(size_t) index];
    clickedPath = row.path;
    if (! row.isFolder)
    {
        if (isSelectedRow (row))
        {
            selectedFileName.clear();
            selectedFilePath.clear();
            content.repaint();
            if (onEntryDeselected)
                onEntryDeselected();
        }
        else
        {
            selectedFileName = row.name;
            selectedFilePath = row.path;
            openFolderName.clear();
            content.repaint();
            if (onEntrySelected)
                onEntrySelected (row.name);
        }
    }
    else if (row.name == openFolderName)
    {
        openFolderName.clear();
        content.repaint();
        if (onFolderDeselected)
            onFolderDeselected();
    }
    else
    {
        openFolderName = row.name;
        selectedFileName.clear();
        selectedFilePath.clear();
        content.repaint();
        if (onFolderSelected)
            onFolderSelected (row.name);
    }
}

void BrowserColumn::ListContent::paint (juce::Graphics& g)
{
    const auto& column = owner;
    const auto w = getWidth();
    const auto h = column.rowHeight();
    const auto font = makeSchemeFont (FontScheme::get().fontBody, *this);
    const auto primary = findColour (textPrimaryColourId);
    const auto fill = findColour (fillColourId);
    const auto accent = findColour (accentColourId);
    const auto background = findColour (backgroundColourId);
    g.setFont (font);

    const auto separator = column.separatorIndex();
    if (separator >= 0)
    {
        g.setColour (fill);
        g.fillRect (0, column.rowTop (separator) - h / 2, w, 1);
    }

    // Long lists paint only the rows in view.
    const auto clip = g.getClipBounds();
    for (size_t i = 0; i < column.rows.size(); ++i)
    {
        const auto& row = column.rows[i];
        const auto y = column.rowTop ((int) i);
        if (y + h < clip.getY() || y > clip.getBottom())
            continue;

        const juce::Rectangle<int> highlight (2, y + 1, juce::jmax (w - 4, 0), juce::jmax (h - 2, 0));
        if ((row.isFolder && row.name == column.openFolderName) || column.isSelectedRow (row))
        {
            g.setColour (fill);
            g.fillRect (highlight);
        }

        auto textColour = primary;
        if (column.editName.isNotEmpty() && row.name == column.editName && row.isFolder == column.editIsFolder)
        {
            g.setColour (accent);
            g.fillRect (highlight);
            textColour = background;
        }

        const auto label = column.showFactoryTag && row.isFactory && ! row.isFolder ? "[F] " + row.name : row.name;
        g.setColour (textColour);
        g.drawText (label, juce::Rectangle<int> (8, y, w - 32, h), juce::Justification::centredLeft, true);

        if (! row.isFolder && ! row.isPlaceholder && column.favorites != nullptr && column.favorites->favorites.count (column.favouriteKeyOf (row)) > 0)
        {
            const auto s = 0.45f * (float) h;
            g.setColour (primary);
            g.fillPath (makeStarPath ((float) w - s - 8.0f, (float) y + ((float) h - s) * 0.5f, s / 24.0f));
        }

        if (row.isFolder)
        {
            const auto cy = (float) y + (float) h / 2.0f;
            const auto a = 0.4f * font.getHeight();
            const auto x0 = (float) w - 16.0f;
            juce::Path chevron;
            chevron.startNewSubPath (x0, cy - a);
            chevron.lineTo (x0 + a, cy);
            chevron.lineTo (x0, cy + a);
            g.setColour (textColour);
            g.strokePath (chevron, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        }
    }
}

void BrowserColumn::ListContent::mouseDown (const juce::MouseEvent&)
{
    dragged = false;
}

void BrowserColumn::ListContent::mouseDrag (const juce::MouseEvent& e)
{
    if (e.getDistanceFromDragStart() > dragThreshold)
        dragged = true;
}

void BrowserColumn::ListContent::mouseUp (const juce::MouseEvent& e)
{
    if (dragged)
        return;
    owner.rowClicked (owner.rowAt (e.getMouseDownY()));
}

void BrowserColumn::ListContent::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto index = owner.rowAt (e.y);
    if (index < 0 || owner.rows[(size_t) index].isFolder || owner.rows[(size_t) index].isPlaceholder)
        return;
    owner.clickedPath = owner.rows[(size_t) index].path;
    if (owner.onEntryDoubleClicked)
        owner.onEntryDoubleClicked (owner.rows[(size_t) index].name);
}
