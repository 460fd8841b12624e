#pragma once

#include <cstdint>
#include <string>

// SHA-256 of a byte string as 64 lower-case hex digits, the same as `sha256sum` prints, so a digest
// kept in a fixture can be checked against any file by hand.
std::string sha256Hex (const std::string& bytes);
