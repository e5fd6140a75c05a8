/*
 * Returns the first line of the file when IsDeviceId accepts it, and otherwise draws 16 random
 * bytes, stores them as hexadecimal text and returns that text.
 */
#include "platform/engine/platform/device_id.h"

#include "platform/kit/atomic_file.h"
#include "platform/kit/hex.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <random>

namespace engine {
namespace {

bool IsDeviceId(const std::string& text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(),
                                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace

std::string LoadOrCreateDeviceId(const std::filesystem::path& file) {
    std::string text;
    if (std::ifstream stream(file); stream && std::getline(stream, text) && IsDeviceId(text)) return text;
    std::random_device device;
    std::array<std::byte, 16> bytes{};
    unsigned word = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // One random word serves four bytes, lowest first: i = 5 takes bits 8 to 15 of the second
        // word.
        if (i % 4 == 0) word = device();
        bytes[i] = static_cast<std::byte>((word >> (8 * (i % 4))) & 0xFF);
    }
    text = kit::ToHex(bytes);
    kit::WriteFileAtomically(file, text + "\n", 0600);
    return text;
}

} // namespace engine
