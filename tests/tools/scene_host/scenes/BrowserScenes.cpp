// The browser overlay over a real library (factory content, a few user presets and kit mappings,
// favourites) in the private home the test gives the host, below a 40-pixel strip that counts as
// "outside". --source presets|mappings (default presets).
//
// Commands: "state", "guarded" (1 while a press outside would still be ignored), "rows <column>", "row <column> <name> [occurrence]" (the row's centre),
// "bounds <label>" (a button, toggle, "close", "name", "ok" or "info"), "label <button>",
// "exists <path below the user presets>", "favorites", "open presets|mappings".
// Events: "closed", "arp 0|1", "sequence 0|1".
#include "foundation/lookandfeel/KovoLookAndFeel.h"
#include "generator/presets/FavoritesStore.h"
#include "generator/presets/browser/UnifiedBrowserOverlay.h"
#include "support/BrowserLibraryFixture.h"
#include "tools/scene_host/SceneRegistry.h"

namespace
{
class BrowserScene final : public juce::Component
{
public:
    static constexpr int strip = 40;

    explicit BrowserScene (SceneContext& c) : context (c)
    {
        applySchemeToLookAndFeel (lookAndFeel, context.scheme);
        setLookAndFeel (&lookAndFeel);
        setSize (1210, 700 + strip);
        addChildComponent (overlay);
        overlay.setBounds (0, strip, 1210, 700);
        overlay.onClose = [this] { context.emit ("closed"); };
        overlay.onLoadArpChanged = [this] (bool on) { context.emit ("arp " + juce::String (on ? 1 : 0)); };
        overlay.onLoadSequenceChanged = [this] (bool on) { context.emit ("sequence " + juce::String (on ? 1 : 0)); };
        open (context.args.getValue ("source", "presets"));
        // Opened before the window existed: take the keyboard once it is on screen, as the editor's
        // browser does when it opens.
        juce::MessageManager::callAsync ([safe = SafePointer<BrowserScene> (this)] {
            if (safe != nullptr)
                safe->overlay.grabKeyboardFocus();
        });
    }

    ~BrowserScene() override
    {
        removeChildComponent (&overlay);
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { g.fillAll (context.scheme.colour (ColorScheme::Fill)); }

    void open (const juce::String& source)
    {
        if (source == "mappings")
            overlay.open (*library.mappings);
        else
            overlay.open (*library.presets);
    }

    juce::String command (const juce::StringArray& words)
    {
        const auto& w = words[0];
        if (w == "state")
        {
            juce::StringArray fields { overlay.selectedName, overlay.selectedFolder, overlay.columnFolder[0], overlay.columnFolder[1],
                                       overlay.columnFolder[2] };
            fields.add (juce::String ((int) overlay.editMode));
            fields.add (overlay.isVisible() ? "shown" : "hidden");
            fields.add (overlay.dataSource->getCurrentName());
            fields.add (overlay.dataSource->getCurrentFolder());
            return fields.joinIntoString ("|");
        }
        if (w == "guarded")
            return juce::Time::getMillisecondCounter() - overlay.openedAtMs < UnifiedBrowserOverlay::clickOutsideGuardMs ? "1" : "0";
        if (w == "rows")
        {
            juce::StringArray names;
            for (const auto& r : overlay.columns[(size_t) juce::jlimit (0, 2, words[1].getIntValue())].rows)
                names.add (r.name + (r.isFolder ? "/" : ""));
            return names.joinIntoString ("|");
        }
        if (w == "row")
            return rowCentre (words[1].getIntValue(), words[2].replace ("_", " "), words[3].getIntValue());
        if (w == "bounds")
            if (auto* c = named (words.joinIntoString (" ", 1)))
            {
                const auto b = getLocalArea (&overlay, c->getBounds());
                return juce::String (b.getX()) + " " + juce::String (b.getY()) + " " + juce::String (b.getWidth()) + " " + juce::String (b.getHeight());
            }
        if (w == "label")
            if (auto* b = dynamic_cast<juce::TextButton*> (named (words.joinIntoString (" ", 1))))
                return overlay.buttonLabel (*b);
        if (w == "exists")
            return BrowserLibraryFixture::userPresets().getChildFile (words.joinIntoString (" ", 1)).exists() ? "yes" : "no";
        if (w == "favorites" && overlay.dataSource != nullptr)
        {
            juce::StringArray keys;
            for (const auto& k : overlay.dataSource->getFavorites().getSortedFavorites())
                keys.add (k);
            return keys.joinIntoString ("|");
        }
        if (w == "open")
        {
            open (words[1]);
            return "ok";
        }
        return "unknown";
    }

private:
    juce::Component* named (const juce::String& label)
    {
        if (label == "close")
            return &overlay.closeButton;
        if (label == "name")
            return overlay.nameEditor.get();
        if (label == "ok")
            return overlay.okButton.get();
        if (label == "info")
            return &overlay.infoEditButton;
        for (auto* c : overlay.getChildren())
            if (c->getTitle() == label)
                return c;
        return nullptr;
    }

    // The row's centre in scene (and so screen) coordinates, as it is scrolled now.
    juce::String rowCentre (int columnIndex, const juce::String& name, int occurrence)
    {
        auto& column = overlay.columns[(size_t) juce::jlimit (0, 2, columnIndex)];
        for (size_t i = 0; i < column.rows.size(); ++i)
            if (column.rows[i].name == name && occurrence-- == 0)
            {
                const auto p = getLocalPoint (&column.content, juce::Point<int> (60, column.rowTop ((int) i) + column.rowHeight() / 2));
                return juce::String (p.x) + " " + juce::String (p.y);
            }
        return "none";
    }

    SceneContext& context;
    KovoLookAndFeel lookAndFeel;
    BrowserLibraryFixture library;
    UnifiedBrowserOverlay overlay;
};
} // namespace

TESSARIN_SCENE (browserOverlay, "browser", [] (SceneContext& ctx) -> std::unique_ptr<juce::Component> {
    auto scene = std::make_unique<BrowserScene> (ctx);
    ctx.setCommandHandler ([raw = scene.get()] (const juce::StringArray& words) { return raw->command (words); });
    return scene;
});
