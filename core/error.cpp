#include "core/error.h"

#include <utility>

#include "core/text.h"

namespace kf {

Error::Error(std::u16string message) : message_(std::move(message)), utf8_(ToUtf8(message_)) {}

std::u16string FormatMessageArg(std::u16string_view pattern, std::u16string_view arg) {
    std::u16string result(pattern);
    const std::size_t at = result.find(u"%s");
    if (at != std::u16string::npos) {
        result.replace(at, 2, arg);
    }
    return result;
}

std::u16string WithClosingFullStop(std::u16string message) {
    // Messages that already end in a full stop or in punctuation before it (such as "'") are
    // left as they are; everything else gets one.
    if (!message.empty() && message.back() > u'.') {
        message.push_back(u'.');
    }
    return message;
}

} // namespace kf
