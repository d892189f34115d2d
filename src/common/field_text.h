#pragma once

#include <string>

namespace common {

// A text as one field of a tab-separated listing, one record per line: a tab, line feed,
// carriage return or backslash in it written as \t, \n, \r or \\, and each character of
// alsoEscaped (a separator inside the field) with a backslash before it. So the field reads
// back exactly.
std::string escapedField(const std::string& text, const std::string& alsoEscaped = std::string());

// The character that a backslash and letter stand for in such a field; false for a letter that
// no escape of alsoEscaped uses.
bool unescapedCharacter(char letter, const std::string& alsoEscaped, char& character);

}  // namespace common
