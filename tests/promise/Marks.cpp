#include "tests/promise/Marks.h"

#include <cctype>
#include <cstdio>

namespace note::promise {

namespace {
constexpr size_t kDigits = 5;

bool WordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool WriterLetter(char c) { return c == 't' || c == 'p' || c == 'o' || c == 's'; }
}  // namespace

std::string MarkWord(Writer writer, int id) {
    char word[16];
    std::snprintf(word, sizeof word, "%c%05d", static_cast<char>(writer), id);
    return word;
}

std::vector<MarkSpan> MarkSpans(const std::string& text) {
    std::vector<MarkSpan> spans;
    for (size_t at = 0; at + 1 + kDigits <= text.size(); ++at) {
        if (!WriterLetter(text[at]) || (at > 0 && WordCharacter(text[at - 1]))) continue;
        const size_t end = at + 1 + kDigits;
        bool digits = end == text.size() || !WordCharacter(text[end]);
        int id = 0;
        for (size_t i = at + 1; digits && i < end; ++i) {
            digits = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
            id = id * 10 + (text[i] - '0');
        }
        if (digits) spans.push_back({id, text[at], at, end});
    }
    return spans;
}

}  // namespace note::promise
