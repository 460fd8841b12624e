#pragma once

#include "GoldenCases.h"

#include <optional>
#include <string>
#include <vector>

// The recordings as tests/fixtures/golden keeps them. Each suite is one file, one line per run:
//
//     <run>	<events>	<SHA-256 of the dump>	<digest of each 32 events, 8 hex digits each>
//
// where the dump is the run's lines, each ended by a newline (what `sha256sum` of a dump file
// prints). A handful of small runs are also kept in full under dumps/, so that a difference there
// reads event by event; elsewhere the chunk digests tell which 32 events hold the first difference.
namespace golden
{
struct Digest
{
    std::string key;
    size_t events = 0;
    std::string sha256;
    std::vector<std::string> chunks;

    static constexpr size_t eventsPerChunk = 32;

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
