#include "generator/tabs/KitTabComponent.h"

#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/ColorScheme.h"
#include "foundation/themes/KovoColourIds.h"
#include "generator/processor/state/GlobalSettings.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/tabs/PostedTabCallback.h"
#include "generator/tabs/TabGrid.h"
#include "generator/tabs/TabHelpers.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int routingTimerMs = 66;
constexpr int maxLengthCode = 35;
constexpr int defaultLengthCode = 3;

const juce::String activeKitId ("active_kit");

void setFontIfDifferent (juce::Label& label, const juce::Font& font)
{
    if (label.getFont() != font)
        label.setFont (font);
}

using KitDataCallback = PostedTabCallback<KitTabComponent, int, int, int>;
using PadVelocityCallback = PostedTabCallback<KitTabComponent>;
using ChannelCallback = PostedTabCallback<KitTabComponent, int>;
} // namespace

//==============================================================================
std::unique_ptr<juce::Label> KitTabComponent::makeNoteHeader (juce::Component& tab)
{
    return TabHelpers::addHeaderLabel (tab, "kitNoteHeader", "NOTE");
}

std::unique_ptr<juce::Label> KitTabComponent::makeLengthHeader (juce::Component& tab)
{
    return TabHelpers::addHeaderLabel (tab, "kitLengthHeader", "LENGTH");
}

std::unique_ptr<juce::Label> KitTabComponent::makeMappingHeader (juce::Component& tab)
{
    return TabHelpers::addHeaderLabel (tab, "toolsHeader", "MAPPING");
}

std::unique_ptr<juce::Label> KitTabComponent::makeAuxOutHeader (juce::Component& tab)
{
    return TabHelpers::addHeaderLabel (tab, "kitOutputHeader", "AUX OUT");
}

int KitTabComponent::padVelocity (int mode, int fixed, int min, int max, juce::Point<float> position)
{
    float velocity = (float) fixed;
    if (mode == 1 || mode == 2)
    {
        float t = 0.0f;
        if (mode == 1)
            t = position.y;
        else
            t = std::sqrt ((position.x - 0.5f) * (position.x - 0.5f) + (position.y - 0.5f) * (position.y - 0.5f)) / 0.70710677f;
        t = std::clamp (t, 0.0f, 1.0f);
        velocity = (float) max - (float) (max - min) * t;
    }
    return std::clamp ((int) std::lround (velocity), 1, 127);
}

//==============================================================================
KitTabComponent::KitTabComponent (juce::AudioProcessorValueTreeState& parameterTree, TessarinKovoProcessor& p)
    : processor (p), apvts (parameterTree)
{
    for (int i = 0; i < numRows; ++i)
        channelColours[(size_t) i] = findColour (KovoColourIds::bdColourId + i);
    for (int k = 0; k < numKits; ++k)
        for (int c = 0; c < numRows; ++c)
        {
            const auto kit1Note = TessarinKovoProcessor::makeKitParameterId (1, c, 0);
            noteKeys[(size_t) k][(size_t) c] = k == 0 ? kit1Note : kit1Note + "_kit" + juce::String (k + 1);
            lengthKeys[(size_t) k][(size_t) c] = TessarinKovoProcessor::makeKitParameterId (k + 1, c, 2);
        }

    channelHeader = TabHelpers::addHeaderLabel (*this, "channelHeader", "CHANNEL");
    kitNoteHeader = makeNoteHeader (*this);
    kitLengthHeader = makeLengthHeader (*this);
    toolsHeader = makeMappingHeader (*this);
    for (int k = 0; k < numKits; ++k)
        kitHeaders[(size_t) k] = TabHelpers::addHeaderLabel (*this, "kitHeader" + juce::String (k + 1), "KIT " + juce::String (k + 1));
    kitOutputHeader = makeAuxOutHeader (*this);

    const bool standalone = isStandaloneProgram();
    const auto noteWord = [this] (int c)
    {
        auto* note = parameter (noteKeys[0][(size_t) c]);
        return note != nullptr ? note->getName (1024).upToFirstOccurrenceOf (" ", false, false) : TabHelpers::defaultRowName (c);
    };

    std::array<OutputRoutingCell*, numRows> routingCells {};
    for (int c = 0; c < numRows; ++c)
    {
        auto& cell = *(auxOutCells[(size_t) c] = std::make_unique<OutputCellDisplay>());
        if (standalone)
        {
            cell.setTextColour (processor.isDrumOutputActive (c) ? channelColours[(size_t) c]
                                                                 : findColour (KovoColourIds::textInactiveColourId));
            cell.setDisplayText (auxOutText (c));
        }
        else
        {
            cell.setTextColour (channelColours[(size_t) c]);
            cell.setRouteValue ((int) processor.getDrumReceiverRoute (c));
        }
        addAndMakeVisible (cell);
        cell.onClick = [this, c]
        {
            if (onOutputCellClicked)
                onOutputCellClicked (c, auxOutCells[(size_t) c].get());
        };
        cell.setTitle ("KIT " + noteWord (c) + " AUX OUT");
        routingCells[(size_t) c] = &cell;
    }

    OutputRoutingStatus::Config config;
    config.routeForChannel = [this] (int channel)
    {
        if (channel < 0 || channel >= numRows)
            return 0;
        return std::clamp ((int) processor.getDrumReceiverRoute (channel), 0, TessarinKovoProcessor::kMaxReceiverRoute);
    };
    config.coordinatorMissingHint = "Add a LUMO plugin on a separate track to enable sending MIDI notes to multiple tracks and "
                                    "instruments. The MIDI output port of the Tessarin Kovo plugin will continue sending all drum notes.";
    config.receiverMissingHint = "Add a PEXA plugin on a separate track to enable sending MIDI notes to the track and instrument. "
                                 "The MIDI output port of the Tessarin Kovo plugin will continue sending all drum notes.";
    config.onStatus = [this] (const juce::String& status, const bool& warning, const juce::String& detail)
    {
        if (onRoutingStatus)
            onRoutingStatus (status, warning, detail);
    };
    routingStatus = makeOutputRoutingStatus (processor, routingCells, std::move (config));

    if (standalone)
    {
        processor.onDrumOutputChanged = ChannelCallback::make (*this, &KitTabComponent::drumOutputChanged);
    }
    else
    {
        processor.onDrumRouteChanged = ChannelCallback::make (*this, &KitTabComponent::drumRouteChanged);
        startTimer (routingTimerMs);
    }

    ledHeader = TabHelpers::addHeaderLabel (*this, "ledHeader", TabHelpers::getLastOnomatopoeia());

    const int a = getActiveKitIndex();
    const bool showNames = processor.showsDrumNoteNames();

    for (int c = 0; c < numRows; ++c)
    {
        const auto row = (size_t) c;
        const auto colour = channelColours[row];
        rowLabels[row] = TabHelpers::addRowLabel (*this, processor, "rowLabel" + juce::String (c), c, colour);
        const auto name = rowLabels[row]->getText();

        for (int k = 0; k < numKits; ++k)
        {
            auto& note = *(noteCells[(size_t) k][row] = NoteCellDisplay::make());
            note.textColour = cellColourFor (k, a, c);
            note.valueSlider.setValue (getKitNote (k, c), juce::dontSendNotification);
            note.showNames = showNames ? 1 : 0;
            addAndMakeVisible (note);
            note.onNoteChanged = [this, k, c] (int value) { noteEdited (k, c, value); };
            note.onClick = [this, k, c]
            {
                if (onNoteCellClicked)
                    onNoteCellClicked (c, k, noteCells[(size_t) k][(size_t) c].get());
            };
            note.setTitle ("KIT " + juce::String (k + 1) + " " + noteWord (c) + " NOTE");

            auto& length = *(lengthCells[(size_t) k][row] = std::make_unique<LengthCellDisplay>());
            length.textColour = cellColourFor (k, a, c);
            length.valueSlider.setValue (getKitLength (k, c), juce::dontSendNotification);
            addAndMakeVisible (length);
            length.onClick = [this, k, c]
            {
                if (onLengthCellClicked)
                    onLengthCellClicked (c, k, lengthCells[(size_t) k][(size_t) c].get());
            };
            length.setTitle ("KIT " + juce::String (k + 1) + " " + noteWord (c) + " LENGTH");
        }

        rowLeds[row] = TabHelpers::addRowLed (*this, processor, ledHeader.get(), c, colour);

        auto& pad = *(triggerPads[row] = std::make_unique<TriggerPad>());
        pad.padColour = colour;
        pad.repaint();
        pad.setLabel (name);
        pad.setNoteDisplay (processor.padNoteDisplay.load() >= 0.5f, showNames, getKitNote (a, c), getKitNoteOff (a, c));
        pad.onHit = [this, c] (juce::Point<float> position) { handlePadHit (c, position); };
        addAndMakeVisible (pad);

        for (int k = 0; k < numKits; ++k)
            for (auto* dots : { &noteDots, &auxDots })
            {
                auto& dot = *((*dots)[(size_t) k][row] = std::make_unique<ActivityDot>());
                dot.colour = colour;
                dot.flashColour = colour;
                dot.setInterceptsMouseClicks (false, false);
                addAndMakeVisible (dot);
            }
    }

    auto* kitParameter = parameter (activeKitId);
    for (int k = 0; k < numKits; ++k)
    {
        auto& button = *(activeKitButtons[(size_t) k] = std::make_unique<ActiveKitButton>());
        button.kitNumber = k + 1;
        button.selected = k == a;
        button.onClick = [this, k] { setActiveKit (k); };
        button.onHold = [this] (int kit) { openKitMirror (kit); };
        if (kitParameter != nullptr)
            button.setTitle (kitParameter->getName (1024) + " " + juce::String (k + 1));
        addAndMakeVisible (button);
    }

    mappingButton = std::make_unique<DrumIconButton>();
    mappingButton->onClick = [this]
    {
        if (onMappingButtonClicked)
            onMappingButtonClicked();
    };
    addAndMakeVisible (*mappingButton);

    padVelButton = std::make_unique<PadVelButton>();
    padVelButton->onClick = [this] { togglePadVelocityOverlay(); };
    padVelButton->mode = processor.padVelocityMode.load();
    addAndMakeVisible (*padVelButton);
    padModeHeader = TabHelpers::addHeaderLabel (*this, "padModeHeader", "PAD MODE");

    padVelocityOverlay = std::make_unique<PadVelocityOverlay>();
    auto& pads = *padVelocityOverlay;
    pads.onModeChanged = [this] (int mode)
    {
        processor.setPadVelocityMode (mode);
        padVelButton->setMode (processor.padVelocityMode.load());
    };
    pads.onFixedChanged = [this] (int v) { processor.setPadVelocityFixed (v); };
    pads.onMinChanged = [this] (int v) { processor.setPadVelocityMin (v); };
    pads.onMaxChanged = [this] (int v) { processor.setPadVelocityMax (v); };
    pads.onCloseRequested = [this]
    {
        if (padVelocityOverlay->isVisible())
            togglePadVelocityOverlay();
    };
    pads.onRoutingChanged = [this] (bool on)
    {
        processor.padRouting.store (on ? 1 : 0);
        if (isStandaloneProgram())
            processor.getGlobalSettings().write ("pad_routing", on ? 1 : 0);
    };
    pads.onMonitorChanged = [this] (bool on) { writePadFlag (processor.padMonitor, "pad_monitor", on); };
    pads.onNoteDisplayChanged = [this] (bool on)
    {
        writePadFlag (processor.padNoteDisplay, "pad_note_display", on);
        refreshTriggerPads();
    };
    for (auto* knob : { &pads.fixedKnob, &pads.minKnob, &pads.maxKnob })
        if (&knob->getLookAndFeel() != &knobLookAndFeel)
            knob->setLookAndFeel (&knobLookAndFeel);
    addChildComponent (pads);

    kitMirrorOverlay = std::make_unique<KitMirrorOverlay>();
    kitMirrorOverlay->onCloseRequested = [this] { closeKitMirror(); };
    kitMirrorOverlay->onCopy = [this] (int dest, bool note, bool name, bool length, bool auxOut)
    {
        const int source = getActiveKitIndex();
        if (onCopyKit)
            onCopyKit (source, dest, note, name, length, auxOut);
        closeKitMirror();
        setActiveKit (dest);
    };
    addChildComponent (*kitMirrorOverlay);

    for (int c = 0; c < numRows; ++c)
        listenedIds.push_back (noteKeys[0][(size_t) c]);
    listenedIds.push_back (activeKitId);
    for (int k = 0; k < numKits; ++k)
        for (int c = 0; c < numRows; ++c)
        {
            const auto& id = (noteOffKeys[(size_t) k][(size_t) c] = TessarinKovoProcessor::makeKitParameterId (k + 1, c, 1));
            if (k == 0)
                listenedIds.push_back (id);
            noteCells[(size_t) k][(size_t) c]->setNoteOff (getKitNoteOff (k, c));
        }
    for (int c = 0; c < numRows; ++c)
        listenedIds.push_back (lengthKeys[0][(size_t) c]);
    // The list is complete before the first listener call can read it (automation may call on the
    // audio thread at once).
    jassert (listenedIds.size() <= 32);
    for (const auto& id : listenedIds)
        apvts.addParameterListener (id, this);

    processor.onKitDataChanged = KitDataCallback::make (*this, &KitTabComponent::kitDataChanged);
    processor.onPadVelocityChanged = PadVelocityCallback::make (*this, &KitTabComponent::padVelocityChanged);
    if (processor.mappingManager != nullptr)
        processor.mappingManager->addInstrumentNameListener (this);
}

KitTabComponent::~KitTabComponent()
{
    stopTimer();
    if (processor.mappingManager != nullptr)
        processor.mappingManager->removeInstrumentNameListener (this);
    for (const auto& id : listenedIds)
        apvts.removeParameterListener (id, this);

    KitDataCallback::clearIfOwnedBy (processor.onKitDataChanged, this);
    PadVelocityCallback::clearIfOwnedBy (processor.onPadVelocityChanged, this);
    ChannelCallback::clearIfOwnedBy (processor.onDrumOutputChanged, this);
    ChannelCallback::clearIfOwnedBy (processor.onDrumRouteChanged, this);

    onMappingButtonClicked = nullptr;
    onNoteCellClicked = nullptr;
    onCopyKit = nullptr;
    onLengthCellClicked = nullptr;
    onOutputCellClicked = nullptr;
    onOutputPortChanged = nullptr;
    onRoutingStatus = nullptr;
}

//==============================================================================
bool KitTabComponent::isStandaloneProgram() const
{
    return processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone;
}

int KitTabComponent::getActiveKitIndex() const
{
    auto* value = apvts.getRawParameterValue (activeKitId);
    return value != nullptr ? std::clamp ((int) value->load(), 0, numKits - 1) : 0;
}

int KitTabComponent::getKitNote (int kit, int channel) const
{
    if (kit < 0 || kit >= numKits || channel < 0 || channel >= numRows)
        return 0;
    if (kit == 0)
    {
        auto* value = apvts.getRawParameterValue (noteKeys[0][(size_t) channel]);
        return value != nullptr ? std::clamp ((int) value->load(), 0, 127) : 0;
    }
    return std::clamp (processor.getKitNote (kit - 1, channel), 0, 127);
}

bool KitTabComponent::getKitNoteOff (int kit, int channel) const
{
    if (kit < 0 || kit >= numKits || channel < 0 || channel >= numRows)
        return false;
    if (kit == 0)
    {
        auto* value = apvts.getRawParameterValue (TessarinKovoProcessor::makeKitParameterId (1, channel, 1));
        return value != nullptr && value->load() > 0.5f;
    }
    return processor.getKitNoteOff (kit - 1, channel);
}

int KitTabComponent::getKitLength (int kit, int channel) const
{
    if (kit < 0 || kit >= numKits || channel < 0 || channel >= numRows)
        return defaultLengthCode;
    if (kit == 0)
    {
        auto* value = apvts.getRawParameterValue (lengthKeys[0][(size_t) channel]);
        return value != nullptr ? std::clamp ((int) value->load(), 0, maxLengthCode) : defaultLengthCode;
    }
    return std::clamp (processor.getKitLength (kit - 1, channel), 0, maxLengthCode);
}

juce::Colour KitTabComponent::cellColourFor (int kit, int activeKit, int channel) const
{
    return kit == activeKit ? channelColours[(size_t) channel] : findColour (KovoColourIds::fillColourId);
}

void KitTabComponent::setActiveKit (int kit)
{
    if (auto* param = parameter (activeKitId))
        TabHelpers::setParameterAsGesture (*param, (float) kit);
}

void KitTabComponent::setMappingButtonActive (bool active)
{
    if (mappingButton != nullptr)
        mappingButton->setActive (active);
}

//==============================================================================
bool KitTabComponent::isAuxOutputUnavailable (int channel) const
{
    if (channel < 0 || channel >= numRows)
        return true;
    if (isStandaloneProgram())
        return ! processor.isDrumOutputActive (channel);

    const int route = std::min ((int) processor.getDrumReceiverRoute (channel), TessarinKovoProcessor::kMaxReceiverRoute);
    if (route < 1)
        return true;
    if (routingStatus == nullptr || routingStatus->labels.isEmpty())
        return false;
    if (route >= routingStatus->labels.size())
        return true;
    return routingStatus->unavailable.count (route) > 0;
}

juce::String KitTabComponent::auxOutText (int channel) const
{
    if (channel < 0 || channel >= numRows)
        return {};
    const auto port = processor.getDrumOutputPort (channel);
    if (port == "OFF")
        return "-";
    const juce::String midiChannel (std::clamp (processor.getDrumMidiChannel (channel), 1, 16));
    if (port == "DRUMS")
        return "D|" + midiChannel;
    if (const int own = TessarinKovoProcessor::parsePortNumber (port, "KOVO "); own > 0)
        return juce::String (std::clamp (own, 1, 6)) + "|" + midiChannel;
    return "EX|" + midiChannel;
}

void KitTabComponent::refreshAuxOutCell (int channel)
{
    if (channel < 0 || channel >= numRows || auxOutCells[(size_t) channel] == nullptr)
        return;
    auto& cell = *auxOutCells[(size_t) channel];
    const auto colour = ColorScheme::getChannelColour (processor.getColourScheme(), channel);
    if (isStandaloneProgram())
    {
        cell.setDisplayText (auxOutText (channel));
        const bool dim = isAuxOutputUnavailable (channel) && processor.getDrumOutputPort (channel) != "OFF";
        cell.setTextColour (dim ? findColour (KovoColourIds::textInactiveColourId) : colour);
    }
    else
    {
        cell.setRouteValue (std::clamp ((int) processor.getDrumReceiverRoute (channel), 0, TessarinKovoProcessor::kMaxReceiverRoute));
        cell.setTextColour (isAuxOutputUnavailable (channel) ? findColour (KovoColourIds::fillColourId) : colour);
    }
    cell.repaint();
}

//==============================================================================
void KitTabComponent::handlePadHit (int channel, juce::Point<float> position)
{
    if (channel < 0 || channel >= numRows)
        return;
    const int velocity = padVelocity (processor.padVelocityMode.load(), processor.padVelocityFixed.load(),
                                      processor.padVelocityMin.load(), processor.padVelocityMax.load(), position);
    processor.queuePadTrigger (channel, (std::uint8_t) velocity, -1);
    if (processor.padRouting.load() == 1)
        processor.queueHarmonicTrigger (channel, (std::uint8_t) velocity);
}

void KitTabComponent::noteEdited (int kit, int channel, int note)
{
    if (kit == 0)
    {
        if (auto* param = parameter (noteKeys[0][(size_t) channel]))
            TabHelpers::setParameterAsGesture (*param, (float) note);
    }
    else
    {
        processor.setKitNote (kit - 1, channel, note);
    }
    refreshTriggerPads();
}

void KitTabComponent::refreshTriggerPads()
{
    const int a = getActiveKitIndex();
    const bool showNote = processor.padNoteDisplay.load() >= 0.5f;
    const bool showNames = processor.showsDrumNoteNames();
    for (int c = 0; c < numRows; ++c)
        if (auto& pad = triggerPads[(size_t) c])
            pad->setNoteDisplay (showNote, showNames, getKitNote (a, c), getKitNoteOff (a, c));
}

void KitTabComponent::setNoteDisplayMode (bool showNames)
{
    for (auto& kit : noteCells)
        for (auto& cell : kit)
            if (cell != nullptr)
            {
                cell->showNames = showNames ? 1 : 0;
                cell->repaint();
            }
    refreshTriggerPads();
}

void KitTabComponent::writePadFlag (std::atomic<float>& flag, const char* key, bool on)
{
    flag.store (on ? 1.0f : 0.0f);
    if (isStandaloneProgram())
        processor.getGlobalSettings().write (key, on);
}

//==============================================================================
void KitTabComponent::parameterChanged (const juce::String& parameterId, float)
{
    for (size_t i = 0; i < listenedIds.size(); ++i)
        if (listenedIds[i] == parameterId)
        {
            changedParameters.fetch_or (1u << i);
            break;
        }
    // Later also on the message thread: the change may come from inside one of this tab's own cells.
    if (juce::MessageManager::existsAndIsCurrentThread())
        parameterPickup.post();
    else
        parameterPickup.mark();
}

void KitTabComponent::applyParameterChanges()
{
    const auto changed = changedParameters.exchange (0);
    juce::Component::SafePointer<KitTabComponent> alive (this);
    for (size_t i = 0; i < listenedIds.size() && alive != nullptr; ++i)
        if ((changed & (1u << i)) != 0)
        {
            const auto* value = apvts.getRawParameterValue (listenedIds[i]);
            handleParameterChangeAsync (listenedIds[i], value != nullptr ? value->load() : 0.0f);
        }
}

void KitTabComponent::applyActiveKitColours (int a)
{
    for (int k = 0; k < numKits; ++k)
        for (int c = 0; c < numRows; ++c)
        {
            const auto colour = cellColourFor (k, a, c);
            for (TessarinKovo::ValueCellBase* cell : { (TessarinKovo::ValueCellBase*) noteCells[(size_t) k][(size_t) c].get(),
                                                       (TessarinKovo::ValueCellBase*) lengthCells[(size_t) k][(size_t) c].get() })
            {
                cell->textColour = colour;
                cell->repaint();
            }
        }
}

void KitTabComponent::handleParameterChangeAsync (const juce::String& id, float value)
{
    if (id == activeKitId)
    {
        const int a = getActiveKitIndex();
        resized();
        for (int k = 0; k < numKits; ++k)
            activeKitButtons[(size_t) k]->setSelected (k == a);
        applyActiveKitColours (a);
        refreshTriggerPads();
        return;
    }
    if (id.contains ("_note_off"))
    {
        for (int k = 0; k < numKits; ++k)
            for (int c = 0; c < numRows; ++c)
                if (noteOffKeys[(size_t) k][(size_t) c] == id)
                    noteCells[(size_t) k][(size_t) c]->setNoteOff (value > 0.5f);
        refreshTriggerPads();
        return;
    }
    if (id.startsWith ("kit") && id.endsWith ("_length"))
    {
        for (int k = 0; k < numKits; ++k)
            for (int c = 0; c < numRows; ++c)
                if (lengthKeys[(size_t) k][(size_t) c] == id)
                {
                    auto& cell = *lengthCells[(size_t) k][(size_t) c];
                    cell.valueSlider.setValue (std::clamp ((int) value, 0, maxLengthCode), juce::dontSendNotification);
                    cell.repaint();
                    return;
                }
        return;
    }
    refreshNoteCellForKey (id);
}

void KitTabComponent::refreshNoteCellForKey (const juce::String& id)
{
    for (int k = 0; k < numKits; ++k)
        for (int c = 0; c < numRows; ++c)
            if (noteKeys[(size_t) k][(size_t) c] == id)
            {
                if (k == 0 && parameter (id) == nullptr)
                    return;
                auto& cell = *noteCells[(size_t) k][(size_t) c];
                cell.valueSlider.setValue (getKitNote (k, c), juce::dontSendNotification);
                cell.repaint();
                refreshTriggerPads();
                return;
            }
}

void KitTabComponent::kitDataChanged (int slot, int channel, int kind)
{
    if (slot < 0 || slot > 2 || channel < 0 || channel >= numRows)
        return;
    const auto kit = (size_t) slot + 1;
    const auto row = (size_t) channel;
    if (kind == 0)
    {
        auto& cell = *noteCells[kit][row];
        cell.valueSlider.setValue (std::clamp (processor.getKitNote (slot, channel), 0, 127), juce::dontSendNotification);
        cell.repaint();
        refreshTriggerPads();
    }
    else if (kind == 1)
    {
        noteCells[kit][row]->setNoteOff (processor.getKitNoteOff (slot, channel));
        refreshTriggerPads();
    }
    else if (kind == 2)
    {
        auto& cell = *lengthCells[kit][row];
        cell.valueSlider.setValue (std::clamp (processor.getKitLength (slot, channel), 0, maxLengthCode), juce::dontSendNotification);
        cell.repaint();
    }
}

void KitTabComponent::padVelocityChanged()
{
    padVelButton->setMode (processor.padVelocityMode.load());
    if (padVelocityOverlay->isVisible())
        pushPadVelocityValues();
}

void KitTabComponent::drumRouteChanged (int channel)
{
    if (channel >= 0 && channel < numRows)
        refreshAuxOutCell (channel);
}

void KitTabComponent::drumOutputChanged (int channel)
{
    if (channel < 0 || channel >= numRows)
        return;
    refreshAuxOutCell (channel);
    if (onOutputPortChanged)
        onOutputPortChanged (channel);
}

void KitTabComponent::instrumentNamesChanged()
{
    rowNamesPickup.post();
}

void KitTabComponent::refreshRowNamesAndPads()
{
    if (TabHelpers::refreshRowNames (processor, rowLabels))
        for (int c = 0; c < numRows; ++c)
            triggerPads[(size_t) c]->setLabel (rowLabels[(size_t) c]->getText());
}

void KitTabComponent::timerCallback()
{
    if (routingStatus != nullptr)
        refreshRoutingStatus (*routingStatus);
}

//==============================================================================
void KitTabComponent::pushPadVelocityValues()
{
    auto& pads = *padVelocityOverlay;
    pads.setValues (processor.padVelocityMode.load(), processor.padVelocityFixed.load(), processor.padVelocityMin.load(),
                    processor.padVelocityMax.load());
    pads.setOptions (processor.padRouting.load() != 0, processor.padNoteDisplay.load() >= 0.5f, processor.padMonitor.load() >= 0.5f);
}

void KitTabComponent::togglePadVelocityOverlay()
{
    auto& pads = *padVelocityOverlay;
    if (! pads.isVisible())
    {
        pushPadVelocityValues();
        padVelButton->setMode (processor.padVelocityMode.load());
        pads.setVisible (true);
        pads.toFront (false);
    }
    else
    {
        pads.setVisible (false);
    }
    padVelButton->setActive (pads.isVisible());
}

void KitTabComponent::openKitMirror (int kit)
{
    if (kit < 0 || kit >= numKits || kitMirrorOverlay == nullptr)
        return;
    kitMirrorOverlay->prepare (kit);
    if (mirrorSourceKit >= 0 && mirrorSourceKit < numKits && mirrorSourceKit != kit)
        activeKitButtons[(size_t) mirrorSourceKit]->setMirrorHighlight (false);
    mirrorSourceKit = kit;
    activeKitButtons[(size_t) kit]->setMirrorHighlight (true);
    kitMirrorOverlay->setVisible (true);
    kitMirrorOverlay->toFront (false);
    resized();
}

void KitTabComponent::closeKitMirror()
{
    if (mirrorSourceKit >= 0 && mirrorSourceKit < numKits)
        activeKitButtons[(size_t) mirrorSourceKit]->setMirrorHighlight (false);
    mirrorSourceKit = -1;
    if (kitMirrorOverlay != nullptr)
        kitMirrorOverlay->setVisible (false);
}

void KitTabComponent::refreshAppearance()
{
    const auto scheme = processor.getColourScheme();
    applySchemeToLookAndFeel (knobLookAndFeel, scheme);
    const auto header = scheme.colour (ColorScheme::TextHeader);
    for (auto* label : { channelHeader.get(), ledHeader.get(), toolsHeader.get(), kitNoteHeader.get(), kitLengthHeader.get(),
                         kitOutputHeader.get(), padModeHeader.get(), kitHeaders[0].get(), kitHeaders[1].get(),
                         kitHeaders[2].get(), kitHeaders[3].get() })
        label->setColour (juce::Label::textColourId, header);

    const int a = getActiveKitIndex();
    const auto fill = scheme.colour (ColorScheme::Fill);
    for (int c = 0; c < numRows; ++c)
    {
        const auto row = (size_t) c;
        const auto colour = ColorScheme::getChannelColour (scheme, c);
        channelColours[row] = colour;
        rowLabels[row]->setColour (juce::Label::textColourId, colour);
        rowLeds[row]->colour = colour;
        rowLeds[row]->repaint();
        triggerPads[row]->padColour = colour;
        triggerPads[row]->repaint();
        for (int k = 0; k < numKits; ++k)
        {
            const auto cellColour = k == a ? colour : fill;
            noteCells[(size_t) k][row]->textColour = cellColour;
            noteCells[(size_t) k][row]->repaint();
            lengthCells[(size_t) k][row]->textColour = cellColour;
            lengthCells[(size_t) k][row]->repaint();
            for (auto* dot : { noteDots[(size_t) k][row].get(), auxDots[(size_t) k][row].get() })
            {
                dot->colour = colour;
                dot->flashColour = colour;
            }
        }
        refreshAuxOutCell (c);
    }
    padVelocityOverlay->applyColours();
    kitMirrorOverlay->applyColours();
    repaint();
}

//==============================================================================
void KitTabComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (KovoColourIds::backgroundColourId));
}

void KitTabComponent::resized()
{
    const auto grid = TabGrid::forSize (getWidth(), getHeight());
    const int colW = grid.colW, rowH = grid.rowH;
    const auto nameFont = makeSchemeFont (FontScheme::get().fontParameterName, *this);

    const std::pair<juce::Label*, int> headers[] = { { channelHeader.get(), 0 },   { kitNoteHeader.get(), 1 },
                                                     { kitLengthHeader.get(), 2 }, { kitOutputHeader.get(), 3 },
                                                     { kitHeaders[0].get(), 5 },   { kitHeaders[1].get(), 6 },
                                                     { kitHeaders[2].get(), 7 },   { kitHeaders[3].get(), 8 },
                                                     { padModeHeader.get(), 9 },   { toolsHeader.get(), 10 },
                                                     { ledHeader.get(), 11 } };
    for (const auto& [header, column] : headers)
    {
        header->setBounds (grid.header (column));
        setFontIfDifferent (*header, nameFont);
    }
    ledHeader->setVisible (! inSecondPanel);

    const int a = getActiveKitIndex();
    const auto valueFont = makeSchemeFont (FontScheme::get().fontParameterValue, *this);
    for (int r = 0; r < numRows; ++r)
    {
        const auto row = (size_t) r;
        const int y = grid.rowTop (r);
        rowLabels[row]->setBounds (0, y, colW, rowH);
        rowLabels[row]->setFont (valueFont);
        for (int k = 0; k < numKits; ++k)
        {
            const bool shown = k == a;
            auto& note = *noteCells[(size_t) k][row];
            auto& length = *lengthCells[(size_t) k][row];
            note.setVisible (shown);
            length.setVisible (shown);
            noteDots[(size_t) k][row]->setVisible (shown);
            auxDots[(size_t) k][row]->setVisible (shown);
            if (! shown)
                continue;
            note.setBounds (colW, y, colW, rowH);
            note.font = valueFont;
            length.setBounds (2 * colW, y, colW, rowH);
            length.font = valueFont;
            noteDots[(size_t) k][row]->toFront (false);
            auxDots[(size_t) k][row]->toFront (false);
        }
        auxOutCells[row]->setBounds (3 * colW, y, colW, rowH);
        auxOutCells[row]->font = valueFont;
        rowLeds[row]->setBounds (11 * colW, y, colW, rowH);
        rowLeds[row]->setVisible (! inSecondPanel);
    }

    const int b = std::max (20, (int) std::round ((float) std::min (rowH, colW) * 0.75f));
    const int y0 = grid.top;
    const int buttonTop = y0 + (rowH - b) / 2;
    const auto square = [&] (juce::Component& c, int column) { c.setBounds (column * colW + (colW - b) / 2, buttonTop, b, b); };
    for (int k = 0; k < numKits; ++k)
        square (*activeKitButtons[(size_t) k], 5 + k);
    square (*padVelButton, 9);
    square (*mappingButton, 10);

    const int m = (int) std::round ((float) colW * 0.13513513f);
    const int v = (int) std::round ((float) rowH * 0.1724138f);
    const int top = grid.headerH + rowH + v;
    const int areaH = 5 * rowH - 2 * v;
    const int gridW = 3 * colW - m;
    const int cellW = ((gridW - m) * 2) / 3;
    const int cellH = (areaH - m) / 2;
    for (int c = 0; c < numRows; ++c)
    {
        const int column = c % 3;
        const int x = 5 * colW + m + (column == 1 ? (2 * gridW - cellW) / 2 : column == 2 ? 2 * gridW - cellW : 0);
        const int y = c / 3 == 0 ? top + 4 : top + 4 + areaH - cellH;
        auto& pad = *triggerPads[(size_t) c];
        pad.cornerRadius = (float) (b - 4) * 0.2f;
        pad.setBounds (x, y, cellW, cellH);
    }

    const int t = (grid.labelH + buttonTop) / 2;
    const juce::Rectangle<int> panel (5 * colW, y0 + rowH, 6 * colW, cellH + v);
    auto& pads = *padVelocityOverlay;
    pads.setBounds (getLocalBounds());
    pads.tabRect = { 9 * colW, t, colW, buttonTop + b - t };
    pads.passRect = { 5 * colW + m, top + 4 + areaH - cellH, 2 * (3 * colW - m), cellH };
    pads.panelRect = panel;
    pads.knobSize = std::max (20, std::min (rowH, colW) - 10);
    pads.resized();

    if (kitMirrorOverlay->isVisible())
    {
        auto& mirror = *kitMirrorOverlay;
        mirror.setBounds (getLocalBounds());
        mirror.tabRect = { (a + 5) * colW, t, colW, buttonTop + b - t };
        mirror.panelRect = panel;
        mirror.buttonSize = b;
        mirror.resized();
    }

    layoutKitRows();
}

void KitTabComponent::layoutKitRows()
{
    const auto grid = TabGrid::forSize (getWidth(), getHeight());
    const int colW = grid.colW, rowH = grid.rowH;
    const int d = std::max (4, rowH / 6);
    const int a = getActiveKitIndex();
    for (int r = 0; r < numRows; ++r)
    {
        const int y = r * rowH + 4 + (int) ((float) rowH * 0.333f) + (rowH - d) / 2;
        const bool noteShift = (selectionKind == notePickerOpen && selectedChannel != r)
                               || (selectionKind == lengthPickerOpen && selectedChannel == r);
        const bool auxShift = selectionKind == outputPickerOpen && selectedChannel != r;
        noteDots[(size_t) a][(size_t) r]->setBounds (2 * colW - d / 2 - (noteShift ? 8 : 0), y, d, d);
        auxDots[(size_t) a][(size_t) r]->setBounds (4 * colW - d / 2 - (auxShift ? 8 : 0), y, d, d);
    }
}
