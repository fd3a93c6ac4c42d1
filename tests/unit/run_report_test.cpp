#include <gtest/gtest.h>

#include "rules/run_report.h"

namespace kf {
namespace {

TEST(ClosingMessage, SixLinesJoinedByLineFeedThenCarriageReturn) {
    EXPECT_EQ(ClosingMessage(u"Placed 1 window.", "https://kestrafold.example"),
              u"Placed 1 window.\n\r\n\r            Please consider donating to receive \n\r"
              u"          a version with extended functionality. \n\r\n\r"
              u"Visit https://kestrafold.example for more information.");
}

TEST(ClosingMessage, MakerAddressIsReadAsUtf8) {
    // "https://kestrafold.example/ünd/日本" in UTF-8: every character arrives whole.
    const std::u16string message =
        ClosingMessage(u"", "https://kestrafold.example/\xC3\xBCnd/\xE6\x97\xA5\xE6\x9C\xAC");
    EXPECT_NE(message.find(u"Visit https://kestrafold.example/\u00FCnd/\u65E5\u672C for more"),
              std::u16string::npos);
}

} // namespace
} // namespace kf
