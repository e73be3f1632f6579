// The view's text without a display: this process has no application of its own, and
// its environment names a platform that cannot start.
#include "HeadlessView.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

TEST(HeadlessView, GivesTheViewTextInBothEncodings)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    // Qt's notes about the machine (here: no runtime folder) stay out of the tool's errors.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ViewTextOfBytes("caf\xE9 \x80\r\nnext", false), "caf\xE9 \x80\r\nnext");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    // A second call starts its own application again.
    EXPECT_EQ(ViewTextOfBytes("caf\xE9 \x80\r\nnext", true), "caf\u00e9 \u20ac\r\nnext");
    EXPECT_EQ(ViewTextOfBytes(R"({\rtf1 caf\'e9\par \u8364?})", false), "caf\xE9\r\n\x80");
}

} // namespace
