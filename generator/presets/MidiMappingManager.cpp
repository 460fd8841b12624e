#include "generator/presets/MidiMappingManager.h"

#include "core/bindings/filesystem/DataRoot.h"
#include "foundation/content/EmbeddedResourceSet.h"
#include "foundation/content/FactoryFileSync.h"
#include "generator/engine/ChannelSet.h"
#include "generator/engine/timing/NoteLengths.h"
#include "generator/presets/LibraryFileOps.h"
#include "generator/presets/format/KitMappingText.h"
#include "generator/presets/format/PresetFile.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
namespace fs = core::bindings::filesystem;

constexpr int kKits = MidiMappingManager::kNumKits;
constexpr int kChannels = MidiMappingManager::kNumChannels;

const char* const standalonePortSuffix = "output_standalone_port";
const char* const standaloneChannelSuffix = "output_standalone_midi_channel";
const char* const receiverRouteSuffix = "output_pexa";
const char* const outputSuffixes[] = { standalonePortSuffix, standaloneChannelSuffix, receiverRouteSuffix,
                                       "output_ios", "output_ios_midi_channel" };

juce::String ch (int c) { return ChannelSet::channelId (c); }

// kit<k>_<ch>_<suffix>, k counted from 1.
juce::String kitElement (int kit, int c, const juce::String& suffix)
{
    return "kit" + juce::String (kit) + "_" + ch (c) + "_" + suffix;
}

// The 24 note keys in their fixed order: kit 1's parameter-style keys, then kit<k>_<ch>_note.
juce::String noteKey (int kit, int c)
{
    return kit == 1 ? ch (c) + "_note" : kitElement (kit, c, "note");
}

// Child elements by name ignoring case; the first of a name counts.
class ElementIndex
{
public:
    explicit ElementIndex (const juce::XmlElement& root)
    {
        for (auto* child : root.getChildIterator())
            if (! child->isTextElement())
                byName.emplace (child->getTagName().toLowerCase(), child);
    }

    const juce::XmlElement* find (const juce::String& name) const
    {
        const auto it = byName.find (name.toLowerCase());
        return it != byName.end() ? it->second : nullptr;
    }

    bool has (const juce::String& name) const { return find (name) != nullptr; }

private:
    std::map<juce::String, const juce::XmlElement*> byName;
};

bool valueMissing (const juce::XmlElement& e) { return ! e.hasAttribute ("value"); }
juce::String valueOf (const juce::XmlElement& e) { return e.getStringAttribute ("value"); }
} // namespace

//==============================================================================
MidiMappingManager::MidiMappingManager (juce::AudioProcessorValueTreeState& tree) : parameters (tree)
{
    for (auto& kit : names)
        for (int c = 0; c < kChannels; ++c)
            kit[c] = defaultInstrumentName (c);

    fs::prepareDataFolders();
    installFactoryKitMappings();
    rescanMappings();
    parameters.addParameterListener ("active_kit", this);
}

MidiMappingManager::~MidiMappingManager()
{
    parameters.removeParameterListener ("active_kit", this);
}

bool MidiMappingManager::runsStandalone() const
{
    return parameters.processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone;
}

int MidiMappingManager::activeKit() const
{
    if (auto* value = parameters.getRawParameterValue ("active_kit"))
        return juce::jlimit (0, kKits - 1, (int) value->load());
    return 0;
}

//==============================================================================
juce::String MidiMappingManager::defaultInstrumentName (int channel) { return ChannelSet::channelLabel (channel); }

void MidiMappingManager::setInstrumentName (int kit, int channel, const juce::String& name)
{
    if (kit < 0 || kit >= kKits || channel < 0 || channel >= kChannels || name.isEmpty())
        return;

    {
        const juce::ScopedLock sl (lock);
        names[kit][channel] = name.substring (0, kMaxTypedNameLength);
    }

    if (! suppressModified.load())
        modified.store (true);
    notifyInstrumentNamesChanged();
}

juce::String MidiMappingManager::getInstrumentName (int channel) const
{
    if (channel < 0 || channel >= kChannels)
        return {};
    return getInstrumentNameOfKit (activeKit(), channel);
}

juce::String MidiMappingManager::getInstrumentNameOfKit (int kit, int channel) const
{
    if (kit < 0 || kit >= kKits || channel < 0 || channel >= kChannels)
        return {};
    const juce::ScopedLock sl (lock);
    return names[kit][channel];
}

void MidiMappingManager::addInstrumentNameListener (InstrumentNameListener* listener)
{
    if (listener != nullptr)
        listeners.add (listener); // the list ignores one that is already in it
}

void MidiMappingManager::removeInstrumentNameListener (InstrumentNameListener* listener)
{
    listeners.remove (listener);
}

void MidiMappingManager::notifyInstrumentNamesChanged()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        listeners.call ([] (InstrumentNameListener& l) { l.instrumentNamesChanged(); });
    else
        namesPickup.post();
}

void MidiMappingManager::parameterChanged (const juce::String& parameterID, float)
{
    // The names stay; the listeners re-read them for the new kit, outside this listener call. The
    // audio thread (host automation) only marks: a post would allocate there.
    if (parameterID != "active_kit")
        return;
    if (juce::MessageManager::existsAndIsCurrentThread())
        namesPickup.post();
    else
        namesPickup.mark();
}

juce::String MidiMappingManager::midiNoteToName (int note) { return KitMappingText::midiNoteToName (note); }

int MidiMappingManager::noteNameToMidi (const juce::String& text) { return KitMappingText::noteNameToMidi (text); }

//==============================================================================
juce::File MidiMappingManager::getUserFolder() const { return fs::getUserKitMappingsFolder(); }

juce::File MidiMappingManager::getFactoryFolder() const { return fs::getFactoryKitMappingsFolder(); }

void MidiMappingManager::installFactoryKitMappings()
{
    const auto config = fs::getDataRootFolder().getChildFile ("Config");
    syncFactoryFiles (getFactoryKitMappingResources(), getFactoryFolder(),
                      config.getChildFile (".factory_midi_mappings_version"),
                      config.getChildFile (".factory_midi_mappings_manifest"));
}

void MidiMappingManager::scanMappingFolder (const juce::File& root, std::vector<MappingEntry>& into)
{
    if (root.getFullPathName().isEmpty() || ! root.isDirectory())
        return;

    // Links are never followed: a library lists only what lies inside its own folders.
    auto filesIn = [&into] (const juce::File& folder, const juce::String& category) {
        for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*.xml", juce::File::FollowSymlinks::no))
            if (! f.isSymbolicLink())
                into.push_back ({ f.getFileNameWithoutExtension(), f, category });
    };
    auto foldersIn = [] (const juce::File& folder) {
        juce::Array<juce::File> result;
        for (const auto& d : folder.findChildFiles (juce::File::findDirectories, false, "*", juce::File::FollowSymlinks::no))
            if (! d.isSymbolicLink())
                result.add (d);
        return result;
    };

    filesIn (root, {});
    for (const auto& a : foldersIn (root))
    {
        filesIn (a, a.getFileName());
        for (const auto& b : foldersIn (a))
            filesIn (b, a.getFileName() + "/" + b.getFileName());
    }
}

bool MidiMappingManager::compareMappingEntries (const MappingEntry& a, const MappingEntry& b)
{
    if (a.category != b.category)
        return a.category < b.category;
    return a.name.compareIgnoreCase (b.name) < 0;
}

void MidiMappingManager::rescanMappings()
{
    std::vector<MappingEntry> fresh;
    scanMappingFolder (getFactoryFolder(), fresh);
    scanMappingFolder (getUserFolder(), fresh);
    std::sort (fresh.begin(), fresh.end(), compareMappingEntries);

    const juce::ScopedLock sl (lock);
    library.swap (fresh);
}

std::vector<MappingEntry> MidiMappingManager::getMappingList() const
{
    const juce::ScopedLock sl (lock);
    return library;
}

juce::File MidiMappingManager::findMappingByName (const juce::String& name) const
{
    const juce::ScopedLock sl (lock);
    for (const auto& e : library)
        if (e.name == name)
            return e.file;
    return {};
}

bool MidiMappingManager::loadMappingByName (const juce::String& name, const juce::String& category)
{
    juce::File file;
    {
        const juce::ScopedLock sl (lock);
        const auto it = std::find_if (library.begin(), library.end(),
                                      [&] (const MappingEntry& e) { return e.name == name && e.category == category; });
        if (it == library.end())
            return false;
        file = it->file;
    }
    return loadMappingFile (file);
}

bool MidiMappingManager::loadMappingFile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return false;

    const auto xml = PresetFile::read (file);
    if (xml == nullptr || ! applyMappingXml (xml.get()))
        return false;

    setCurrentMappingFile (file);
    return true;
}

//==============================================================================
void MidiMappingManager::setCurrentMappingFile (const juce::File& file)
{
    const juce::ScopedLock sl (lock);
    currentMappingFile = file;
    currentMappingName = file.getFileNameWithoutExtension();
}

void MidiMappingManager::clearCurrentMapping()
{
    const juce::ScopedLock sl (lock);
    currentMappingFile = juce::File();
    currentMappingName = {};
}

juce::File MidiMappingManager::getCurrentMappingFile() const
{
    const juce::ScopedLock sl (lock);
    return currentMappingFile;
}

juce::String MidiMappingManager::getCurrentMappingName() const
{
    const juce::ScopedLock sl (lock);
    return currentMappingName;
}

juce::String MidiMappingManager::getCurrentMappingFolder() const
{
    const auto current = getCurrentMappingFile();
    if (current.getFullPathName().isEmpty())
        return {};

    const auto folder = current.getParentDirectory();
    for (const auto& root : { getUserFolder(), getFactoryFolder() })
    {
        if (folder == root)
            return {};
        if (folder.isAChildOf (root))
            return folder.getRelativePathFrom (root).replaceCharacter ('\\', '/');
    }
    return {};
}

void MidiMappingManager::currentFileMoved (const juce::File& oldFile, const juce::File& newFile)
{
    const auto moved = LibraryFileOps::followMove (getCurrentMappingFile(), oldFile, newFile);
    if (! moved.has_value())
        return;

    setCurrentMappingFile (*moved);
    if (onCurrentMappingChanged)
        onCurrentMappingChanged();
}

//==============================================================================
std::unique_ptr<juce::XmlElement> MidiMappingManager::createMappingXml() const
{
    auto xml = std::make_unique<juce::XmlElement> ("KitMapping");
    xml->setAttribute ("presetVersion", "3.0");
    if (author.isNotEmpty())
        xml->setAttribute ("author", author);

    auto add = [&xml] (const juce::String& name, const juce::String& value) {
        xml->createNewChildElement (name)->setAttribute ("value", value);
    };

    if (description.isNotEmpty())
        xml->createNewChildElement ("Description")->addTextElement (description.substring (0, kMaxDescriptionLength));

    for (int k = 1; k <= kKits; ++k)
        for (int c = 0; c < kChannels; ++c)
            if (const auto name = getInstrumentNameOfKit (k - 1, c); name != defaultInstrumentName (c))
                add (kitElement (k, c, "name"), name);

    for (int c = 0; c < kChannels; ++c)
        if (auto* p = parameters.getParameter (noteKey (1, c)))
            add (KitMappingText::toKitElementName (noteKey (1, c)), midiNoteToName (juce::roundToInt (p->getValue() * 127.0f)));

    if (queryKitNote)
        for (int k = 2; k <= kKits; ++k)
            for (int c = 0; c < kChannels; ++c)
                add (kitElement (k, c, "note"), midiNoteToName (queryKitNote (k - 2, c)));

    if (auto* value = parameters.getRawParameterValue ("active_kit"))
        add ("active_kit", juce::String (juce::jlimit (0, kKits - 1, (int) value->load())));

    if (queryPadVelocity)
    {
        const auto pad = queryPadVelocity();
        auto* e = xml->createNewChildElement ("pad_velocity");
        e->setAttribute ("mode", pad[0]);
        e->setAttribute ("fixed", pad[1]);
        e->setAttribute ("min", pad[2]);
        e->setAttribute ("max", pad[3]);
    }

    for (int k = 1; k <= kKits; ++k)
        for (int c = 0; c < kChannels; ++c)
        {
            if (k == 1)
            {
                if (auto* value = parameters.getRawParameterValue (kitElement (1, c, "length")))
                    add (kitElement (1, c, "length"), noteLengthName (juce::jlimit (0, kNoteLengthCodeCount - 1, (int) value->load())));
            }
            else if (queryKitLength)
            {
                add (kitElement (k, c, "length"), noteLengthName (juce::jlimit (0, kNoteLengthCodeCount - 1, queryKitLength (k - 2, c))));
            }
        }

    for (int k = 1; k <= kKits; ++k)
        for (int c = 0; c < kChannels; ++c)
        {
            if (k == 1)
            {
                if (auto* value = parameters.getRawParameterValue (kitElement (1, c, "note_off")))
                    add (kitElement (1, c, "note_off"), value->load() >= 0.5f ? "1" : "0");
            }
            else if (queryKitNoteOff)
            {
                add (kitElement (k, c, "note_off"), queryKitNoteOff (k - 2, c) ? "1" : "0");
            }
        }

    if (runsStandalone())
    {
        if (queryStandalonePort && queryStandaloneChannel)
            for (int k = 1; k <= kKits; ++k)
                for (int c = 0; c < kChannels; ++c)
                {
                    add (kitElement (k, c, standalonePortSuffix), queryStandalonePort (k - 1, c));
                    add (kitElement (k, c, standaloneChannelSuffix), juce::String (juce::jlimit (1, 16, queryStandaloneChannel (k - 1, c))));
                }
    }
    else if (queryReceiverRoute)
    {
        for (int k = 1; k <= kKits; ++k)
            for (int c = 0; c < kChannels; ++c)
                add (kitElement (k, c, receiverRouteSuffix), juce::String (queryReceiverRoute (k - 1, c)));
    }

    for (const auto& [name, value] : passThroughElements)
    {
        bool present = false;
        for (auto* child : xml->getChildIterator())
            present = present || child->getTagName().equalsIgnoreCase (name);
        if (! present)
            add (name, value);
    }

    return xml;
}

bool MidiMappingManager::applyMappingXml (const juce::XmlElement* xml)
{
    if (xml == nullptr)
        return false;
    if (! xml->getTagName().equalsIgnoreCase ("KitMapping") && ! xml->getTagName().equalsIgnoreCase ("MidiMapping"))
        return false;

    const ElementIndex doc (*xml);

    const auto presetVersion = xml->getStringAttribute ("presetVersion");
    const auto version = presetVersion.isNotEmpty() ? juce::String() : xml->getStringAttribute ("version", "1.0");
    const bool currentFormat = presetVersion.isNotEmpty() || version.startsWith ("2.") || version.startsWith ("3.")
                               || version.startsWith ("4.") || version.startsWith ("5.");
    const bool namesEnabled = presetVersion.isNotEmpty() || version.startsWith ("5.");

    auto setParameter = [this] (const juce::String& id, float value) {
        if (auto* p = parameters.getParameter (id))
            p->setValueNotifyingHost (p->convertTo0to1 (value));
    };

    // Output elements of other builds are kept so that the next save carries them on.
    const bool standalone = runsStandalone();
    passThroughElements.clear();
    for (int k = 1; k <= kKits; ++k)
        for (int c = 0; c < kChannels; ++c)
            for (const char* suffix : outputSuffixes)
            {
                const juce::String s (suffix);
                const bool owned = standalone ? (s == standalonePortSuffix || s == standaloneChannelSuffix) : s == receiverRouteSuffix;
                if (owned)
                    continue;
                if (auto* e = doc.find (kitElement (k, c, s)))
                    passThroughElements.emplace_back (kitElement (k, c, s), valueOf (*e));
            }

    if (standalone)
    {
        bool perKit = false, legacy = false;
        for (int k = 1; k <= kKits; ++k)
            for (int c = 0; c < kChannels; ++c)
                perKit = perKit || doc.has (kitElement (k, c, standalonePortSuffix));
        if (! perKit)
            for (int c = 0; c < kChannels; ++c)
                legacy = legacy || doc.has (ch (c) + "_port");

        auto readChannel = [] (const juce::XmlElement* e) {
            if (e == nullptr || valueMissing (*e))
                return 10;
            return juce::jlimit (1, 16, KitMappingText::leadingInteger (valueOf (*e)));
        };

        for (int k = 1; k <= kKits; ++k)
            for (int c = 0; c < kChannels; ++c)
            {
                juce::String port ("KOVO 1");
                int midiChannel = 10;
                const auto* portElement = perKit ? doc.find (kitElement (k, c, standalonePortSuffix))
                                                 : (legacy ? doc.find (ch (c) + "_port") : nullptr);
                const auto* channelElement = perKit ? doc.find (kitElement (k, c, standaloneChannelSuffix))
                                                    : (legacy ? doc.find (ch (c) + "_midi_channel") : nullptr);
                if (portElement != nullptr && ! valueMissing (*portElement))
                    port = valueOf (*portElement);
                if (channelElement != nullptr)
                    midiChannel = readChannel (channelElement);
                if (applyStandalonePort)
                    applyStandalonePort (k - 1, c, port);
                if (applyStandaloneChannel)
                    applyStandaloneChannel (k - 1, c, midiChannel);
            }
    }
    else if (applyReceiverRoute)
    {
        for (int k = 1; k <= kKits; ++k)
            for (int c = 0; c < kChannels; ++c)
            {
                const auto* e = doc.find (kitElement (k, c, receiverRouteSuffix));
                applyReceiverRoute (k - 1, c, e != nullptr ? KitMappingText::leadingInteger (valueOf (*e)) : 0);
            }
    }

    if (onOutputsApplied)
        onOutputsApplied();

    // Notes; a kit-1 note is remembered per channel as the fallback of the other kits.
    int kit1Note[kChannels] = {};
    for (int k = 1; k <= kKits; ++k)
        for (int c = 0; c < kChannels; ++c)
        {
            const auto key = noteKey (k, c);
            const auto* e = doc.find (KitMappingText::toKitElementName (key));
            if (e == nullptr)
                e = doc.find (key);
            if (e == nullptr && KitMappingText::toLegacyKitNoteName (key) != key)
                e = doc.find (KitMappingText::toLegacyKitNoteName (key));
            if (e == nullptr)
                continue;

            float value = 0.0f;
            if (currentFormat)
                value = (float) std::max (0, KitMappingText::noteNameToMidi (e->getStringAttribute ("value", "C0")));
            else if (const auto fraction = (float) e->getDoubleAttribute ("value", 0.0); std::isfinite (fraction))
                value = juce::jlimit (0.0f, 127.0f, fraction * 127.0f); // keeps the truncation below defined

            if (k == 1)
                kit1Note[c] = (int) value;
            if (parameters.getParameter (key) != nullptr)
                setParameter (key, value);
            else if (k > 1 && applyKitNote)
                applyKitNote (k - 2, c, (int) value);
        }

    bool fellBack[kKits][kChannels] = {};
    for (int c = 0; c < kChannels; ++c)
        for (int k = 2; k <= kKits; ++k)
            if (! doc.has (kitElement (k, c, "note")) && ! doc.has (ch (c) + "_note_kit" + juce::String (k)))
            {
                fellBack[k - 1][c] = true;
                if (applyKitNote)
                    applyKitNote (k - 2, c, kit1Note[c]);
            }

    if (auto* e = doc.find ("active_kit"); e != nullptr && parameters.getParameter ("active_kit") != nullptr)
        setParameter ("active_kit", (float) juce::jlimit (0, kKits - 1, KitMappingText::leadingInteger (e->getStringAttribute ("value", "0"))));

    if (auto* e = doc.find ("pad_velocity"); e != nullptr && applyPadVelocity)
    {
        auto velocity = [e] (const char* name, int fallback) {
            return juce::jlimit (1, 127, KitMappingText::leadingInteger (e->getStringAttribute (name, juce::String (fallback))));
        };
        const int mode = juce::jlimit (0, 2, KitMappingText::leadingInteger (e->getStringAttribute ("mode", "0")));
        const int max = velocity ("max", 127);
        const int min = velocity ("min", 100);
        const int fixed = velocity ("fixed", 120);
        applyPadVelocity (mode, fixed, min, max);
    }

    // Lengths; kits 2..4 fall back to kit 1's length only when this file gave kit 1 one.
    int kit1Length[kChannels];
    std::fill (std::begin (kit1Length), std::end (kit1Length), -1);
    for (int c = 0; c < kChannels; ++c)
        if (auto* e = doc.find (kitElement (1, c, "length")))
            if (const int code = KitMappingText::lengthCodeForName (valueOf (*e)); code >= 0)
            {
                setParameter (kitElement (1, c, "length"), (float) code);
                kit1Length[c] = code;
            }
    if (applyKitLength)
        for (int k = 2; k <= kKits; ++k)
            for (int c = 0; c < kChannels; ++c)
            {
                const auto* e = doc.find (kitElement (k, c, "length"));
                const int code = e != nullptr ? KitMappingText::lengthCodeForName (valueOf (*e)) : -1;
                if (code >= 0)
                    applyKitLength (k - 2, c, code);
                else if (kit1Length[c] >= 0)
                    applyKitLength (k - 2, c, kit1Length[c]);
            }

    bool anyNoteOff = false;
    for (int k = 1; k <= kKits; ++k)
        for (int c = 0; c < kChannels; ++c)
            anyNoteOff = anyNoteOff || doc.has (kitElement (k, c, "note_off"));

    auto noteOffOf = [] (const juce::XmlElement& e) { return KitMappingText::leadingInteger (valueOf (e)) != 0; };
    if (anyNoteOff)
    {
        bool kit1State[kChannels] = {};
        for (int c = 0; c < kChannels; ++c)
        {
            const auto id = kitElement (1, c, "note_off");
            if (auto* e = doc.find (id))
            {
                setParameter (id, noteOffOf (*e) ? 1.0f : 0.0f);
                kit1State[c] = noteOffOf (*e);
            }
            else if (auto* value = parameters.getRawParameterValue (id))
            {
                kit1State[c] = value->load() >= 0.5f;
            }
        }
        if (applyKitNoteOff)
            for (int k = 2; k <= kKits; ++k)
                for (int c = 0; c < kChannels; ++c)
                {
                    const auto* e = doc.find (kitElement (k, c, "note_off"));
                    applyKitNoteOff (k - 2, c, e != nullptr ? noteOffOf (*e) : kit1State[c]);
                }
    }
    else if (applyKitNoteOff)
    {
        for (int k = 2; k <= kKits; ++k)
            for (int c = 0; c < kChannels; ++c)
                if (fellBack[k - 1][c])
                    applyKitNoteOff (k - 2, c, true);
    }

    {
        juce::String fresh[kKits][kChannels];
        for (auto& kit : fresh)
            for (int c = 0; c < kChannels; ++c)
                kit[c] = defaultInstrumentName (c);

        if (namesEnabled)
        {
            bool anyName = false;
            for (int k = 1; k <= kKits; ++k)
                for (int c = 0; c < kChannels; ++c)
                    if (auto* e = doc.find (kitElement (k, c, "name")))
                    {
                        anyName = true;
                        fresh[k - 1][c] = e->getStringAttribute ("value", defaultInstrumentName (c));
                    }

            if (! anyName)
                if (auto* e = doc.find ("InstrumentNames"))
                    for (int c = 0; c < kChannels; ++c)
                        for (auto& kit : fresh)
                            kit[c] = e->getStringAttribute ("ch" + juce::String (c), defaultInstrumentName (c));
        }

        const juce::ScopedLock sl (lock);
        for (int k = 0; k < kKits; ++k)
            for (int c = 0; c < kChannels; ++c)
                names[k][c] = fresh[k][c];
    }

    author = xml->getStringAttribute ("author");
    const auto* descriptionElement = doc.find ("Description");
    description = descriptionElement != nullptr ? descriptionElement->getAllSubText().substring (0, kMaxDescriptionLength) : juce::String();

    modified.store (false);
    notifyInstrumentNamesChanged();
    return true;
}
