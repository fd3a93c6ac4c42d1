#pragma once
// The program's one error type: an exception that carries the text shown to the user.

#include <exception>
#include <string>
#include <string_view>

namespace kf {

class Error : public std::exception {
public:
    explicit Error(std::u16string message);
    const std::u16string& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    std::u16string message_;
    std::string utf8_;
};

// Replaces the first "%s" of a message pattern with an argument.
std::u16string FormatMessageArg(std::u16string_view pattern, std::u16string_view arg);

// The error box ends a message with "." when its last character sorts after "." in code order.
std::u16string WithClosingFullStop(std::u16string message);

} // namespace kf
