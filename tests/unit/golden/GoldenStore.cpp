#include "GoldenStore.h"

#include "support/Sha256.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace golden
{
namespace
{
// Whole failure reports for this many runs; the rest are named only.
constexpr int kDetailedFailures = 6;

juce::File fixtureFolder()
{
    return juce::File (TESSARIN_SOURCE_DIR).getChildFile ("tests/fixtures/golden");
}

juce::File suiteFile (const std::string& suite)
{
    return fixtureFolder().getChildFile (suite + ".txt");
}

std::string fileNameFor (const std::string& key)
{
    std::string name;
    for (char c : key)
        name += std::isalnum ((unsigned char) c) || c == '.' ? c : '-';
    return name + ".txt";
}

juce::File fullDumpFile (const std::string& key)
{
    return fixtureFolder().getChildFile ("dumps").getChildFile (fileNameFor (key));
}

std::vector<std::string> linesOf (const juce::String& text)
{
    std::vector<std::string> out;
    for (const auto& line : juce::StringArray::fromLines (text))
        out.push_back (line.toStdString());
    if (! out.empty() && out.back().empty())
        out.pop_back();
    return out;
}

void write (const juce::File& file, const std::string& text)
{
    file.getParentDirectory().createDirectory();
    EXPECT_TRUE (file.replaceWithText (juce::String::fromUTF8 (text.data(), (int) text.size()), false, false, "\n"))
        << file.getFullPathName();
}

// Where a run differs from its whole kept dump: the first event that is not the same.
std::string differenceFromDump (const Recording& now, const std::vector<std::string>& kept)
{
    std::ostringstream s;
    size_t i = 0;
    while (i < kept.size() && i < now.lines.size() && kept[i] == now.lines[i])
        ++i;
    s << "first difference at event " << i + 1 << ":\n";
    if (i > 0)
        s << "      after:   " << kept[i - 1] << "\n";
    s << "    recorded:  " << (i < kept.size() ? kept[i] : "(nothing: the recording ends here)") << "\n";
    s << "    now:       " << (i < now.lines.size() ? now.lines[i] : "(nothing: the run ends here)") << "\n";
    return s.str();
}

// Where a run differs from its digest: the first event whose short digest is not the one recorded.
std::string differenceFromDigests (const Recording& now, const Digest& nowDigest, const Digest& kept)
{
    std::ostringstream s;
    size_t i = 0;
    while (i < kept.eventDigests.size() && i < nowDigest.eventDigests.size() && kept.eventDigests[i] == nowDigest.eventDigests[i])
        ++i;
    if (i == kept.eventDigests.size() && i == nowDigest.eventDigests.size())
        return "every event's short digest is as recorded, so the difference is in one whose short digest happens to "
               "match; compare whole dumps (TESSARIN_GOLDEN_DUMPS) of this build and the recorded one\n";
    s << "first difference at event " << i + 1 << ":\n";
    if (i > 0)
        s << "      after:   " << now.lines[i - 1] << " (as recorded)\n";
    if (i < kept.eventDigests.size())
        s << "    recorded:  an event of digest " << kept.eventDigests[i] << "...\n";
    else
        s << "    recorded:  (nothing: the recording ends here)\n";
    s << "    now:       " << (i < now.lines.size() ? now.lines[i] : "(nothing: the run ends here)") << "\n";
    for (size_t j = i + 1; j < std::min (now.lines.size(), i + 4); ++j)
        s << "    then:      " << now.lines[j] << "\n";
    return s.str();
}
} // namespace

Digest Digest::of (const Recording& recording)
{
    Digest d;
    d.key = recording.key;
    d.events = recording.lines.size();
    d.sha256 = sha256Hex (dumpText (recording));
    d.eventDigests.reserve (recording.lines.size());
    for (const auto& line : recording.lines)
        d.eventDigests.push_back (sha256Hex (line + "\n").substr (0, eventDigestLength));
    return d;
}

std::string Digest::line() const
{
    std::string out = key + "\t" + std::to_string (events) + "\t" + sha256 + "\t";
    for (const auto& e : eventDigests)
        out += e;
    return out;
}

std::optional<Digest> Digest::parse (const std::string& line)
{
    const auto fields = juce::StringArray::fromTokens (juce::String (line), "\t", "");
    if (fields.size() != 4 || fields[0].isEmpty() || fields[2].length() != 64)
        return std::nullopt;
    Digest d;
    d.key = fields[0].toStdString();
    d.events = (size_t) fields[1].getLargeIntValue();
    d.sha256 = fields[2].toStdString();
    const auto digests = fields[3].toStdString();
    if (digests.size() != d.events * eventDigestLength)
        return std::nullopt;
    for (size_t i = 0; i < digests.size(); i += eventDigestLength)
        d.eventDigests.push_back (digests.substr (i, eventDigestLength));
    return d;
}

std::string dumpText (const Recording& recording)
{
    std::string text;
    for (const auto& line : recording.lines)
        text += line + "\n";
    return text;
}

bool isKeptInFull (const std::string& key)
{
    static const std::set<std::string> kept {
        "plugin defaults",
        "standalone defaults",
        "plugin one-bar loop",
        "plugin pad and harmonic hits",
        "standalone pad and harmonic hits",
        "plugin [Factory] Harmonic/Random Garden",
        "standalone [Factory] Harmonic/Random Garden",
    };
    return kept.count (key) != 0;
}

bool isRecording()
{
    const char* value = std::getenv ("TESSARIN_GOLDEN_RECORD");
    return value != nullptr && *value != 0 && std::string (value) != "0";
}

void checkSuite (const std::string& suite, const std::vector<Recording>& recordings)
{
    if (const char* folder = std::getenv ("TESSARIN_GOLDEN_DUMPS"); folder != nullptr && *folder != 0)
        for (const auto& r : recordings)
            write (juce::File (folder).getChildFile (fileNameFor (r.key)), dumpText (r));

    if (isRecording())
    {
        std::string text = "# What the generator emitted, run by run: see tests/unit/golden/GoldenStore.h.\n";
        for (const auto& r : recordings)
        {
            text += Digest::of (r).line() + "\n";
            if (isKeptInFull (r.key))
                write (fullDumpFile (r.key), dumpText (r));
        }
        write (suiteFile (suite), text);
        std::printf ("golden: recorded %zu runs into %s\n", recordings.size(), suiteFile (suite).getFullPathName().toRawUTF8());
        return;
    }

    const auto file = suiteFile (suite);
    ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName() << " is missing; TESSARIN_GOLDEN_RECORD=1 writes it";
    std::map<std::string, Digest> kept;
    for (const auto& line : linesOf (file.loadFileAsString()))
        if (! line.empty() && line[0] != '#')
        {
            const auto d = Digest::parse (line);
            ASSERT_TRUE (d.has_value()) << "unreadable line in " << file.getFullPathName() << ": " << line;
            kept[d->key] = *d;
        }

    for (const auto& [key, digest] : kept)
        if (const auto dump = fullDumpFile (key); isKeptInFull (key) && dump.existsAsFile())
        {
            EXPECT_EQ (sha256Hex (dump.loadFileAsString().toStdString()), digest.sha256)
                << dump.getFullPathName() << " is not the run its suite recorded";
        }

    int failures = 0;
    std::vector<std::string> alsoDiffering;
    std::set<std::string> seen;
    for (const auto& r : recordings)
    {
        seen.insert (r.key);
        const auto it = kept.find (r.key);
        if (it == kept.end())
        {
            ADD_FAILURE() << r.key << ": a run the recordings do not have";
            continue;
        }
        const auto now = Digest::of (r);
        if (now.sha256 == it->second.sha256 && now.events == it->second.events)
            continue;
        if (++failures > kDetailedFailures)
        {
            alsoDiffering.push_back (r.key);
            continue;
        }
        std::ostringstream s;
        s << r.key << ": differs from the recording (" << it->second.events << " events recorded, " << now.events << " now); ";
        const auto dump = fullDumpFile (r.key);
        if (isKeptInFull (r.key) && dump.existsAsFile())
            s << differenceFromDump (r, linesOf (dump.loadFileAsString()));
        else
            s << differenceFromDigests (r, now, it->second);
        ADD_FAILURE() << s.str();
    }
    if (! alsoDiffering.empty())
    {
        std::ostringstream s;
        s << alsoDiffering.size() << " more runs differ:";
        for (const auto& key : alsoDiffering)
            s << "\n    " << key;
        ADD_FAILURE() << s.str();
    }
    for (const auto& [key, digest] : kept)
        if (seen.count (key) == 0)
            ADD_FAILURE() << key << ": recorded, but no longer played";
}
} // namespace golden
