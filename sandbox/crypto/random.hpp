#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace palvinor::sandbox {

// Bytes from OpenSSL's CSPRNG; throws if the generator is not seeded.
std::vector<unsigned char> randomBytes(std::size_t count);

// Uniform in [0, bound) without modulo bias.
std::uint32_t randomBelow(std::uint32_t bound);

std::string toHex(const std::vector<unsigned char>& bytes);

}  // namespace palvinor::sandbox
