#pragma once

#include "generator/processor/state/SettingsFile.h"

#include <juce_core/juce_core.h>

// What a preset reads from and sets on the generator beyond its parameters. The generator's
// processor implements it and hands it to the preset manager it owns; a preset manager made for
// any other processor has none and saves and loads the parameters alone.
class PresetTarget
{
public:
    static constexpr int kMaxReceiverRoute = 36;

    virtual ~PresetTarget() = default;

    virtual bool isStandaloneBuild() const = 0;

    // The preset-load switches of the settings file: whether a load takes the harmonic or the drum settings.
    virtual bool isLoadArpEnabled() const = 0;
    virtual bool isLoadSequenceEnabled() const = 0;

    virtual float getInternalClockBpm() const = 0;
    virtual void setInternalClockBpm (float bpm) = 0;
    virtual int getMasterSliderSelect() const = 0;
    virtual void setMasterSliderSelection (int index) = 0;
    virtual int getLinearGrid() const = 0;
    virtual void setLinearGrid (int grid) = 0;
    virtual int getSwingGrid() const = 0;
    virtual void setSwingGrid (int grid) = 0;
    virtual int getChaosType() const = 0;
    virtual void setChaosType (int type) = 0;

    // Harmonic outputs 0..5: the standalone program's port and MIDI channel, the plug-in's receiver route.
    virtual juce::String getHarmonicOutputPort (int output) const = 0;
    virtual void setHarmonicOutputPort (int output, const juce::String& name) = 0;
    virtual int getHarmonicMidiChannel (int output) const = 0;
    virtual void setHarmonicMidiChannel (int output, int channel) = 0;
    virtual void refreshHarmonicOutput (int output, bool cutNotes) = 0;
    virtual float getHarmonicReceiverRoute (int channel) const = 0;
    virtual void setHarmonicReceiverRoute (int channel, int route) = 0;

    // Asked for once a preset is applied; the audio thread takes them at its next block.
    virtual void requestResync() = 0;
    virtual void requestEngineRefresh() = 0;

    // The user settings file where the standalone program remembers its last preset; null in a
    // plug-in and before the processor owns its preset manager.
    virtual SettingsFile* lastPresetSettings() = 0;
};
