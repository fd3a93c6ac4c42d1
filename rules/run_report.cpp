#include "rules/run_report.h"

#include "core/text.h"

namespace kf {

std::u16string ClosingMessage(std::u16string_view firstLine, std::string_view makerUrlUtf8) {
    // LF before CR: this is how the message has always been joined.
    const std::u16string separator = u"\n\r";
    std::u16string message(firstLine);
    message += separator + separator + u"            Please consider donating to receive " +
               separator + u"          a version with extended functionality. " + separator +
               separator + u"Visit " + FromUtf8(makerUrlUtf8) + u" for more information.";
    return message;
}

} // namespace kf
