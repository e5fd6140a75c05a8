#pragma once

#include <boost/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace fuzzing {

/// Member names that the socket messages and the procedures use, so that generated objects hit the fields that are
/// read.
inline constexpr std::string_view Keys[] = {"cid",
                                            "channel",
                                            "channel_id",
                                            "content",
                                            "id",
                                            "lobby_properties",
                                            "max_players",
                                            "message",
                                            "message_id",
                                            "name",
                                            "nickname",
                                            "open",
                                            "player_properties",
                                            "properties",
                                            "room_name",
                                            "status",
                                            "target",
                                            "token",
                                            "type",
                                            "persistence",
                                            "hidden",
                                            "user_id",
                                            "user_ids",
                                            "username",
                                            "visible",
                                            "TEAM",
                                            "MAP",
                                            "READY"};

/// Reads fuzz bytes as a JSON value: a byte picks the type, then its contents follow; objects take their member
/// names from `Keys`. Running out of bytes ends everything with nulls.
class ValueReader {
public:
    ValueReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    boost::json::value Read(int depth = 0) {
        switch (Byte() % 7) {
        case 1:
            return Byte() % 2 == 1;
        case 2: {
            std::int32_t value = 0;
            for (int i = 0; i < 4; ++i)
                value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << 8 | Byte());
            return value;
        }
        case 3: {
            std::string text;
            for (std::size_t length = Byte() % 48; length > 0 && offset_ < size_; --length)
                text += static_cast<char>(Byte());
            return boost::json::string(text);
        }
        case 4:
            return boost::json::string(Keys[Byte() % std::size(Keys)]);
        case 5: {
            boost::json::object object;
            for (int count = depth < 3 ? Byte() % 6 : 0; count > 0; --count)
                object[Keys[Byte() % std::size(Keys)]] = Read(depth + 1);
            return object;
        }
        case 6: {
            boost::json::array array;
            for (int count = depth < 3 ? Byte() % 6 : 0; count > 0; --count) array.push_back(Read(depth + 1));
            return array;
        }
        default:
            return nullptr;
        }
    }

private:
    std::uint8_t Byte() { return offset_ < size_ ? data_[offset_++] : 0; }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

/// A socket message from fuzz input: when the first byte's top bit is set, the rest is the whole text, for the
/// parser; else the byte picks one of `kinds` and the rest builds that member's value, so that the input reaches
/// the handlers with the shapes that they read.
template <std::size_t N>
std::string Message(const std::uint8_t* data, std::size_t size, const std::string_view (&kinds)[N]) {
    if (size == 0) return {};
    if (data[0] & 0x80) return std::string(reinterpret_cast<const char*>(data + 1), size - 1);
    ValueReader reader(data + 1, size - 1);
    boost::json::object message{{"cid", "f"}};
    message[kinds[data[0] % N]] = reader.Read();
    return boost::json::serialize(message);
}

} // namespace fuzzing
