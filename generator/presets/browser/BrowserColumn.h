#pragma once

#include "generator/presets/menus/FileMenuDataSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class FavoritesStore;

// One column of the browser: a scrolling list of folder and file rows that turns clicks into
// callbacks. It knows nothing of files; the overlay fills it and writes its highlight members.
class BrowserColumn : public juce::Component
{
public:
    // Paints the rows and turns clicks into the column's callbacks.
    class ListContent : public juce::Component
    {
    public:
        explicit ListContent (BrowserColumn& column) : owner (column) {}

        void paint (juce::Graphics& g) override;
        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        void mouseDoubleClick (const juce::MouseEvent& e) override;

        BrowserColumn& owner;
        bool dragged = false;
    };

    static constexpr int dragThreshold = 6;

    BrowserColumn();

    std::function<void (const juce::String&)> onFolderSelected;
    std::function<void()> onFolderDeselected;
    std::function<void (const juce::String&)> onEntrySelected;
    std::function<void()> onEntryDeselected;
    std::function<void (const juce::String&)> onEntryDoubleClicked;
    std::function<void()> onEmptyClicked;

    ListContent content { *this };
    juce::Viewport viewport;

    std::vector<FileMenuEntry> rows;
    juce::String selectedFileName;
    juce::String openFolderName;
    juce::String editName;
    bool editIsFolder = false;
    bool editActive = false;
    bool scrollToSelectedPending = false;
    float scale = 1.0f;
    FavoritesStore* favorites = nullptr;
    juce::String folderPath;
    bool showFactoryTag = false;

    // Rows are matched by name, so in a list where names repeat (the favourites) the click also
    // records the row's own path: the selected row's, and the one whose click is being reported.
    juce::String selectedFilePath;
    juce::String clickedPath;

    void setEntries (const std::vector<FileMenuEntry>& entries, const juce::String& selectedFile, const juce::String& openFolder);
    void clear();
    void updateLayout();

    int rowHeight() const;
    int separatorIndex() const;
    int rowTop (int index) const;
    int rowAt (int y) const;
    int contentHeight() const;

    // The row's favourite key, as the stars look it up.
    juce::String favouriteKeyOf (const FileMenuEntry& row) const;
    bool isSelectedRow (const FileMenuEntry& row) const;

    void resized() override;
    void parentHierarchyChanged() override;
    void paintOverChildren (juce::Graphics& g) override;

private:
    void rowClicked (int index);
};
