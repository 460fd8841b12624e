#pragma once

#include "GoldenCases.h"

#include <optional>
#include <string>
#include <vector>

// The recordings as tests/fixtures/golden keeps them. Each suite is one file, one line per run:
//
//     <run>	<events>	<SHA-256 of the dump>	<the first 4 hex digits of each event's SHA-256>
//
// where the dump is the run's lines, each ended by a newline (what `sha256sum` of a dump file
// prints), and an event's digest is that of its line with its newline. The whole digest decides;
// the short ones name the first event that differs. A handful of small runs are also kept in full
// under dumps/, so that a difference there reads as recorded against now.
namespace golden
{
struct Digest
{
    std::string key;
    size_t events = 0;
    std::string sha256;
    std::vector<std::string> eventDigests;

    static constexpr size_t eventDigestLength = 4;

    static Digest of (const Recording& recording);
    std::string line() const;
    static std::optional<Digest> parse (const std::string& line);
};

std::string dumpText (const Recording& recording);

// The runs whose whole dump is kept.
bool isKeptInFull (const std::string& key);

// TESSARIN_GOLDEN_RECORD set: the suites are written instead of compared.
bool isRecording();

// Compares the suite's runs with its file, one failure per run that differs (saying where), or
// writes the file when recording. TESSARIN_GOLDEN_DUMPS names a folder that gets every run's dump.
void checkSuite (const std::string& suite, const std::vector<Recording>& recordings);
} // namespace golden
