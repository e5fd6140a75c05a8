#include "platform/engine/platform/device_id.h"

#include "platform/engine/platform/atomic_file.h"

#include <algorithm>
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
    static constexpr char digits[] = "0123456789abcdef";
    text.clear();
    for (int i = 0; i < 4; ++i) {
        const unsigned word = device();
        for (int shift = 0; shift < 32; shift += 8) {
            const unsigned byte = (word >> shift) & 0xFF;
            text += digits[byte >> 4];
            text += digits[byte & 0xF];
        }
    }
    WriteFileAtomically(file, text + "\n", 0600);
    return text;
}

} // namespace engine
