#pragma once
// The line protocol between the test driver and kf_target.exe.
//
// The driver writes one command per line to the target's standard input; fields are separated
// by a tab. The target answers every command with one line: "ok", a window handle in hex, or
// "error <text>". Texts travel as ASCII: every code unit outside printable ASCII, and the
// backslash, is written as \uXXXX, so any UTF-16 text (unpaired surrogates included) survives.
//
//   open <flags> <x> <y> <width> <height> <title>   -> handle of the new top-level window
//        flags: comma-separated, any of: hidden, minimized, maximized, activate, visible (made
//               with WS_VISIBLE), stubborn (refuses every move and resize once shown), tool
//               (WS_EX_TOOLWINDOW), movesback=N (puts itself back at its own place 300 ms after
//               anyone moves it, N times), leastsize (cannot be made smaller than it was
//               opened: its least size through WM_GETMINMAXINFO), - (none)
//        movesback=0 makes a window that moves back only once a "movesback" command says so
//   movesback <handle> <times>                       -> ok; from now on the window (opened with
//        movesback=N) puts itself back where it stands now at once after anyone moves it,
//        <times> times (while it handles the move, not 300 ms later)
//   close <handle>                                   -> ok
//   title <handle> <title>                           -> ok
//   msgbox <type> <caption> <text> [<owner handle>]  -> ok (the box opens on the UI thread)
//        visible: created with WS_VISIBLE (shown by its creation, and activated)
//   show <handle> <SW_ command>                      -> ok (ShowWindow on the UI thread)
//   hang [<handle>]                                  -> ok, then the UI thread stops pumping;
//                                                       with a handle, after showing that window
//                                                       without activating it
//   hangfor <handle>|- <ms>                          -> ok once the UI thread has stopped pumping;
//        it answers again <ms> later; with a handle, that window is hidden first and shown
//        again (without activating it) once the thread answers, as Windows hides a hung
//        program's window behind its ghost
//   showhangfor <handle> <ms>                        -> ok once the window is shown (not
//        activated) and the UI thread has stopped pumping; it answers again <ms> later
//   log <handle>                                     -> "log " and what happened to the window,
//        entries separated by ';': "moved L,T,R,B" (its rectangle changed), "size restored",
//        "size maximized", "size minimized" (WM_SIZE); "self " before those this program made
//   quit                                             -> the process ends

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kftarget {

inline std::string EncodeText(std::u16string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F && unit != u'\\') {
            out += static_cast<char>(unit);
        } else {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) {
                out += digits[(unit >> shift) & 0xF];
            }
        }
    }
    return out;
}

inline std::u16string DecodeText(std::string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 6 <= text.size() && text[i + 1] == 'u') {
            unsigned value = 0;
            for (std::size_t k = i + 2; k < i + 6; ++k) {
                char c = text[k];
                unsigned digit = (c >= '0' && c <= '9')   ? unsigned(c - '0')
                                 : (c >= 'A' && c <= 'F') ? unsigned(c - 'A' + 10)
                                 : (c >= 'a' && c <= 'f') ? unsigned(c - 'a' + 10)
                                                          : 0;
                value = value * 16 + digit;
            }
            out += static_cast<char16_t>(value);
            i += 5;
        } else {
            out += static_cast<char16_t>(static_cast<unsigned char>(text[i]));
        }
    }
    return out;
}

inline std::vector<std::string> SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t tab = line.find('\t', start);
        fields.emplace_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) {
            break;
        }
        start = tab + 1;
    }
    return fields;
}

} // namespace kftarget
