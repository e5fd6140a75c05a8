#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace server {

/// Which rows of a list ordered by sequence number a client asked for: those after `after`, at most `limit`.
struct Page {
    std::int64_t after = 0;
    std::int64_t limit = 0;

    /// The request as the client sent it: `limit` is held to 1..100, and `cursor` is empty (from the start) or
    /// the sequence number of the last row already seen. Throws ApiError::BadRequest for a cursor that is no
    /// number.
    static Page Read(std::int64_t limit, std::string_view cursor);

    /// The cursor that asks for the next page after `rows` rows ending at sequence number `last`: empty when
    /// the page was not full, so that the client knows it has seen all.
    [[nodiscard]] std::string NextCursor(std::size_t rows, std::int64_t last) const;
};

} // namespace server
