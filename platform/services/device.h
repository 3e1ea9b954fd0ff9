// Device services: the system language's name and reading text files line by line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace cubi {

// The English name of the user's language, from LANGUAGE (its first entry), LC_ALL, LC_MESSAGES or LANG,
// the first that is set and not empty. Chinese is split by script: "ChineseSimplified" or
// "ChineseTraditional". "C", "POSIX" and no setting give "English"; a language outside the table gives
// "Unknown".
std::string SystemLanguageName();

// The same mapping for one locale text such as "de_DE.UTF-8", "pt-BR", "zh_TW" or "sr@latin".
std::string LanguageNameForLocale(const std::string& locale);

// Replaces lines with the file's lines, each without its '\n' (a '\r' before it is kept). A last line
// without a newline counts; an empty file gives no lines; a byte-order mark at the start is skipped.
// Only a regular file of at most maxBytes is read. On failure returns false, leaves lines empty and, if
// error is given, says what went wrong.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines, std::string* error,
                   std::size_t maxBytes = 1024 * 1024);

}  // namespace cubi
