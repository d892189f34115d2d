/*
 * Writes text as a field whose special characters follow a backslash, and gives back the character
 * for each such letter. Both directions share one table of control characters, so they cannot
 * drift apart.
 */
#include "common/field_text.h"

namespace common {
namespace {

constexpr char kEscape = '\\';

// The control characters a field cannot hold and the letters that stand for them.
struct Escape {
    char character;
    char letter;
};
constexpr Escape kControlEscapes[] = {{'\t', 't'}, {'\n', 'n'}, {'\r', 'r'}};

}  // namespace

std::string escapedField(const std::string& text, const std::string& alsoEscaped) {
    std::string field;
    field.reserve(text.size());
    for (char c : text) {
        char letter = c == kEscape || alsoEscaped.find(c) != std::string::npos ? c : '\0';
        // Runs after the general test so that the table wins: a tab listed in alsoEscaped still
        // becomes \t.
        for (const Escape& escape : kControlEscapes)
            if (escape.character == c) letter = escape.letter;
        if (letter != '\0') {
            field += kEscape;
            field += letter;
        } else {
            field += c;
        }
    }
    return field;
}

// The table is asked first here too, so alsoEscaped must not hold t, n or r: an escaped n would
// read back as a line feed.
bool unescapedCharacter(char letter, const std::string& alsoEscaped, char& character) {
    for (const Escape& escape : kControlEscapes) {
        if (escape.letter == letter) {
            character = escape.character;
            return true;
        }
    }
    character = letter;
    return letter == kEscape || (letter != '\0' && alsoEscaped.find(letter) != std::string::npos);
}

}  // namespace common
