/*
 * Checks that a page's limit is held between 1 and 100, that its cursor must be a number that
 * fits, and that a short page offers no next cursor.
 */
#include "server/backend/api_error.h"
#include "server/backend/page.h"

#include <gtest/gtest.h>

using namespace server;

TEST(Page, HoldsTheLimitAndReadsTheCursor) {
    for (auto [limit, cursor, after, held] : {std::tuple{0, "", 0, 1}, {50, "17", 17, 50}, {1000, "", 0, 100}}) {
        const Page page = Page::Read(limit, cursor);
        EXPECT_EQ(page.after, after) << cursor;
        EXPECT_EQ(page.limit, held) << limit;
    }
    // The second text is larger than a 64-bit integer can hold.
    for (const char* cursor : {"next", "99999999999999999999"})
        EXPECT_THROW((void)Page::Read(10, cursor), ApiError) << cursor;
}

TEST(Page, OffersANextCursorOnlyAfterAFullPage) {
    const Page page = Page::Read(2, "");
    EXPECT_EQ(page.NextCursor(2, 41), "41");
    EXPECT_EQ(page.NextCursor(1, 41), "");
}
