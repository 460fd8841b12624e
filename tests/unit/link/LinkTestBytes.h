#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Hex text ("51 5A 05 ...") to bytes and back, so expected datagrams read like the format tables.
namespace LinkTestBytes
{
    inline std::vector<std::uint8_t> hex (const std::string& text)
    {
        std::vector<std::uint8_t> out;
        int nibbles = 0, value = 0;

        for (char c : text)
        {
            int v = -1;
            if (c >= '0' && c <= '9') v = c - '0';
            else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
            if (v < 0) continue;

            value = value * 16 + v;

            if (++nibbles == 2)
            {
                out.push_back ((std::uint8_t) value);
                nibbles = value = 0;
            }
        }

        return out;
    }

    inline std::string toHex (const std::vector<std::uint8_t>& bytes)
    {
        static const char* digits = "0123456789ABCDEF";
        std::string s;

        for (size_t i = 0; i < bytes.size(); ++i)
        {
            if (i > 0) s += ' ';
            s += digits[bytes[i] >> 4];
            s += digits[bytes[i] & 15];
        }

        return s;
    }

    template <typename Array>
    std::vector<std::uint8_t> vec (const Array& a)  { return { a.begin(), a.end() }; }
}
