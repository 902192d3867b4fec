#pragma once
// The marks a run tracks: every piece of text that goes into the note is a word of its own that
// no other piece contains, so where each one is can be read off any text that holds it.
#include <cstddef>
#include <string>
#include <vector>

namespace note::promise {

// Who wrote a mark first: the person (typing or pasting), another program, or the same note
// opened from a second Wine prefix.
enum class Writer : char { Typed = 't', Pasted = 'p', OtherProgram = 'o', SecondPrefix = 's' };

// A writer's letter and five digits ("t00017"). Ids are unique across writers, so the pieces of
// two cut marks joined by a deletion spell no mark of their own.
std::string MarkWord(Writer writer, int id);

struct MarkSpan {
    int id;
    char writer;
    size_t begin, end;
};
// The marks a text spells as whole words (between characters that are neither letters nor digits).
std::vector<MarkSpan> MarkSpans(const std::string& text);

}  // namespace note::promise
