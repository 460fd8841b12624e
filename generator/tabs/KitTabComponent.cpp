#include "generator/tabs/KitTabComponent.h"

#include "foundation/themes/ColorScheme.h"
#include "foundation/themes/KovoColourIds.h"
#include "generator/processor/state/GlobalSettings.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/tabs/PostedTabCallback.h"
#include "generator/tabs/TabHelpers.h"

#include <algorithm>

namespace
{
constexpr int routingTimerMs = 66;
constexpr int maxLengthCode = 35;
constexpr int defaultLengthCode = 3;

const juce::String activeKitId ("active_kit");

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
                (*dots)[(size_t) k][row] = TabHelpers::addRowDot (*this, colour);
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
