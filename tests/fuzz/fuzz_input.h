#pragma once
// Turning fuzzer bytes into UTF-16 text. The first byte chooses the reading: an even byte takes
// every further byte as one code unit (so short ASCII texts are easy to reach), an odd one takes
// byte pairs as UTF-16LE (so any code unit can appear).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kf::fuzz {

inline std::u16string TextFromBytes(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    if (size == 0) {
        return text;
    }
    const bool wide = (data[0] & 1) != 0;
    ++data;
    --size;
    if (wide) {
        for (std::size_t i = 0; i + 1 < size; i += 2) {
            text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
        }
    } else {
        for (std::size_t i = 0; i < size; ++i) {
            text.push_back(static_cast<char16_t>(data[i]));
        }
    }
    return text;
}

// Stops the run with a crash that libFuzzer records, with a reason in the log.
[[noreturn]] inline void Fail(const char* why) {
    std::fprintf(stderr, "check failed: %s\n", why);
    std::abort();
}

} // namespace kf::fuzz
