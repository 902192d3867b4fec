#pragma once
// Where every mark of a run is, and why a mark that is gone may be: the promise's oracle. After
// each step every mark still owed must be in the note file, in a conflict copy beside it, or in the
// running note's text box.
#include <map>
#include <optional>
#include <set>
#include <string>

#include "tests/promise/Marks.h"

namespace note::promise {

// What can be seen after a step.
struct Snapshot {
    std::optional<std::string> file;            // the note file's bytes; nothing when there is none
    std::map<std::string, std::string> copies;  // the conflict copies beside it, by name
    std::optional<std::string> box;             // the running note's text box; nothing when none runs
};

enum class Fate {
    Owed,         // must be somewhere
    Overwritten,  // another program wrote over the only file that held it; owed again once saved again
    Refused,      // typed into a note that takes no typing
    Deleted,      // the person deleted it
    Discarded,    // the person closed without the latest changes ("No" in the close box)
    Killed,       // not yet saved when the note was killed
    EndedUnsaved, // not saved when the session ended while no save could succeed
};

class Ledger {
public:
    void Add(int id, Writer writer, int step, Fate fate = Fate::Owed);

    // Marks the snapshot shows in the text box and in no file.
    std::set<int> OnlyInBox(const Snapshot& s) const;
    std::set<int> InFile(const Snapshot& s) const;
    // Marks a text holds that taking out its part [begin, end) cuts, covers or joins to a neighbour.
    std::set<int> Within(const std::string& text, size_t begin, size_t end) const;

    // Gone for good, found or not (deleted by the person).
    void Settle(const std::set<int>& ids, Fate fate);
    void Overwrite(const std::set<int>& ids);
    // After a step: marks owed and found nowhere break the promise, unless the step excuses them
    // (they take its fate). What broke it, or nothing.
    std::optional<std::string> Judge(const Snapshot& now, const std::set<int>& excused, Fate fate);

    int Count() const { return static_cast<int>(marks_.size()); }
    int Owed() const;

private:
    struct Mark {
        Writer writer;
        int step;
        Fate fate;
    };
    std::set<int> Found(const std::string& text) const;

    std::map<int, Mark> marks_;
};

}  // namespace note::promise
