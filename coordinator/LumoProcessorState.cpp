#include "coordinator/LumoProcessor.h"

#include "coordinator/LumoText.h"
#include "core/bindings/filesystem/BoundedXmlReader.h"
#include "core/bindings/filesystem/DocumentLimits.h"
#include "link/LinkConstants.h"

namespace
{
bool mapHoldsNumber (const std::map<std::uint32_t, int>& map, int number)
{
    for (const auto& entry : map)
        if (entry.second == number)
            return true;
    return false;
}

std::uint32_t parseSavedId (const juce::XmlElement& xml, const juce::String& name)
{
    return (std::uint32_t) (juce::uint64) xml.getStringAttribute (name).getLargeIntValue();
}
} // namespace

using LumoText::hex;
using LumoText::letterText;

void LumoProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    juce::XmlElement xml ("KovoLumoState");
    xml.setAttribute ("lumoUuid", hex (coordinatorId.load()));

    {
        const std::lock_guard<std::mutex> lock (tableLock);

        int i = 0;
        for (const auto& [id, seq] : receiverSeqMap)
        {
            const auto prefix = "recv_" + juce::String (i);
            xml.setAttribute (prefix + "_uuid", juce::String (id));
            xml.setAttribute (prefix + "_seq", juce::String (seq));

            const std::array<ReceiverSlot, 6>* bindings = nullptr;

            if (const auto* record = findReceiver (id))
                bindings = &record->slots;
            else if (auto restored = restoredBindings.find (id); restored != restoredBindings.end())
                bindings = &restored->second;

            if (bindings != nullptr)
            {
                for (int j = 0; j < 6; ++j)
                {
                    const auto& slot = (*bindings)[(size_t) j];
                    xml.setAttribute (prefix + "_slot_" + juce::String (j) + "_kovoUuid", juce::String (slot.generatorId));
                    xml.setAttribute (prefix + "_slot_" + juce::String (j) + "_ch", juce::String (slot.channel));
                }
            }
            ++i;
        }
        xml.setAttribute ("recv_count", juce::String (i));

        i = 0;
        for (const auto& [id, seq] : generatorSeqMap)
        {
            xml.setAttribute ("kovo_" + juce::String (i) + "_uuid", juce::String (id));
            xml.setAttribute ("kovo_" + juce::String (i) + "_seq", juce::String (seq));
            ++i;
        }
        xml.setAttribute ("kovo_count", juce::String (i));
    }

    xml.setAttribute ("editorHeight", juce::String (editorHeight.load()));
    copyXmlToBinary (xml, destination);
}

void LumoProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < 9)
        return;

    using namespace core::bindings::filesystem;
    const auto xml = BoundedXmlReader::parsePluginState (data, sizeInBytes, DocumentLimits::pluginStateBytes);

    if (xml == nullptr || ! xml->hasTagName ("KovoLumoState"))
        return;

    if (const auto restoredId = (std::uint32_t) xml->getStringAttribute ("lumoUuid").getHexValue32(); restoredId != 0)
        coordinatorId.store (restoredId);

    editorHeight.store (xml->getIntAttribute ("editorHeight", 0));

    int receiverBindings = 0, generatorBindings = 0, liveReceivers = 0, liveGenerators = 0;

    {
        const std::lock_guard<std::mutex> lock (tableLock);
        receiverSeqMap.clear();
        restoredBindings.clear();
        generatorSeqMap.clear();

        // Counts and numbers from outside are range-checked: a valid state never holds more
        // entries than numbers exist.
        const int receiverCount = juce::jlimit (0, LinkLimits::maxReceivers, xml->getIntAttribute ("recv_count", 0));

        for (int i = 0; i < receiverCount; ++i)
        {
            const auto prefix = "recv_" + juce::String (i);
            const auto id = parseSavedId (*xml, prefix + "_uuid");

            if (id == 0)
                continue;

            const int number = xml->getIntAttribute (prefix + "_seq", 0);

            if (number >= 1 && number <= LinkLimits::maxReceivers)
                receiverSeqMap[id] = number;

            std::array<ReceiverSlot, 6> slots {};
            bool anySlot = false;

            for (int j = 0; j < 6; ++j)
            {
                const auto slotPrefix = prefix + "_slot_" + juce::String (j);
                const auto generatorId = parseSavedId (*xml, slotPrefix + "_kovoUuid");
                const int channel = xml->getIntAttribute (slotPrefix + "_ch", -1);

                if (generatorId != 0 && channel >= 0 && channel < LinkLimits::channels)
                {
                    slots[(size_t) j] = { generatorId, channel };
                    anySlot = true;
                }
            }

            if (anySlot)
                restoredBindings[id] = slots;
        }

        if (xml->hasAttribute ("kovo_count"))
        {
            const int generatorCount = juce::jlimit (0, LinkLimits::maxGenerators, xml->getIntAttribute ("kovo_count", 0));

            for (int i = 0; i < generatorCount; ++i)
            {
                const auto id = parseSavedId (*xml, "kovo_" + juce::String (i) + "_uuid");
                const int number = xml->getIntAttribute ("kovo_" + juce::String (i) + "_seq", 0);

                if (id != 0 && number >= 1 && number <= LinkLimits::maxGenerators)
                    generatorSeqMap[id] = number;
            }
        }

        for (const auto& r : receivers)
            if (! r.isFree())
                ++liveReceivers;

        for (const auto& g : generators)
            if (! g.isFree())
                ++liveGenerators;

        int renumbered = reconcileAfterRestore (generators, generatorSeqMap, LinkLimits::maxGenerators, true);
        renumbered += reconcileAfterRestore (receivers, receiverSeqMap, LinkLimits::maxReceivers, false);

        if (renumbered > 0)
            lastRosterMs.store (0);

        receiverBindings = (int) receiverSeqMap.size();
        generatorBindings = (int) generatorSeqMap.size();
    }

    addDiagnosticLine ("LUMO state restored: pexa bindings=" + juce::String (receiverBindings)
                       + " kovo bindings=" + juce::String (generatorBindings)
                       + " live pexa=" + juce::String (liveReceivers)
                       + " live kovo=" + juce::String (liveGenerators));
}

template <typename Record>
int LumoProcessor::reconcileAfterRestore (std::vector<Record>& records, std::map<std::uint32_t, int>& map, int max, bool letters)
{
    const char* kind = letters ? "KOVO" : "PEXA";
    int renumbered = 0;
    std::vector<Record*> deferred;

    for (auto& record : records)
    {
        if (record.isFree())
            continue;

        if (auto it = map.find (record.id); it != map.end())
        {
            if (renumberAfterRestore (kind, letters, record.id, record.seq, it->second))
                ++renumbered;
        }
        else if (record.seq >= 1 && record.seq <= max && ! mapHoldsNumber (map, record.seq))
        {
            allocateSequence (map, max, record.id, record.seq);
        }
        else
        {
            deferred.push_back (&record);
        }
    }

    for (auto* record : deferred)
    {
        const int s = allocateSequence (map, max, record->id, 0);

        if (s == 0)
            addDiagnosticLine (juce::String (kind) + " pool full after state restore: uuid=" + hex (record->id)
                               + " keeps seq=" + juce::String (record->seq));
        else if (renumberAfterRestore (kind, letters, record->id, record->seq, s))
            ++renumbered;
    }

    return renumbered;
}

bool LumoProcessor::renumberAfterRestore (const char* kind, bool letters, std::uint32_t id, int& seq, int newSeq)
{
    if (newSeq == seq)
        return false;

    addDiagnosticLine (juce::String (kind) + " renumbered after state restore: uuid=" + hex (id)
                       + " seq=" + juce::String (seq) + "->" + juce::String (newSeq));

    const auto shown = [letters] (int n) { return letters ? letterText (n) : juce::String (n); };
    addEventRow (formatEventRow (kind, shown (seq) + "->" + shown (newSeq), "RENUMBERED"));

    seq = newSeq;
    return true;
}
