/*
 * Checks a client's paging request and makes the cursor that continues it.
 */
#include "server/backend/page.h"

#include "server/backend/api_error.h"

#include <algorithm>

namespace server {

Page Page::Read(std::int64_t limit, std::string_view cursor) {
    Page page{0, std::clamp<std::int64_t>(limit, 1, 100)};
    if (cursor.empty()) return page;
    try {
        page.after = std::stoll(std::string(cursor));
    } catch (const std::exception&) {
        throw ApiError::BadRequest("Bad cursor");
    }
    return page;
}

std::string Page::NextCursor(std::size_t rows, std::int64_t last) const {
    // With limit 20, 20 rows ending at 57 give "57", even if no more follow; 19 rows give an empty
    // cursor.
    return static_cast<std::int64_t>(rows) == limit ? std::to_string(last) : std::string();
}

} // namespace server
