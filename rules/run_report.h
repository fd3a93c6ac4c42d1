#pragma once
// What a placement run tells the user afterwards.

#include <string>
#include <string_view>

namespace kf {

// The closing message: `firstLine`, then the fixed lines, joined by LF CR. The maker's address
// is UTF-8, as the build hands it over.
std::u16string ClosingMessage(std::u16string_view firstLine, std::string_view makerUrlUtf8);

} // namespace kf
