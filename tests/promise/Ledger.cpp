#include "tests/promise/Ledger.h"

namespace note::promise {

namespace {
const char* WriterName(Writer writer) {
    switch (writer) {
    case Writer::Typed: return "typed";
    case Writer::Pasted: return "pasted";
    case Writer::OtherProgram: return "written by another program";
    case Writer::SecondPrefix: return "written by the note of the second prefix";
    }
    return "?";
}

bool Contains(const std::set<int>& ids, int id) { return ids.count(id) != 0; }
}  // namespace

void Ledger::Add(int id, Writer writer, int step, Fate fate) { marks_[id] = Mark{writer, step, fate}; }

std::set<int> Ledger::Found(const std::string& text) const {
    std::set<int> ids;
    for (const MarkSpan& span : MarkSpans(text)) {
        auto mark = marks_.find(span.id);
        // A word spelled by the pieces of cut marks may carry another writer's letter: no mark.
        if (mark != marks_.end() && static_cast<char>(mark->second.writer) == span.writer) ids.insert(span.id);
    }
    return ids;
}

std::set<int> Ledger::InFile(const Snapshot& s) const { return s.file ? Found(*s.file) : std::set<int>{}; }

std::set<int> Ledger::OnlyInBox(const Snapshot& s) const {
    std::set<int> only = s.box ? Found(*s.box) : std::set<int>{};
    std::set<int> saved = InFile(s);
    for (const auto& [name, bytes] : s.copies) {
        for (int id : Found(bytes)) saved.insert(id);
    }
    for (int id : saved) only.erase(id);
    return only;
}

std::set<int> Ledger::Within(const std::string& text, size_t begin, size_t end) const {
    std::set<int> cut;
    for (const MarkSpan& span : MarkSpans(text)) {
        // A mark just beside the part loses the character that ended its word there.
        if (span.begin <= end && begin <= span.end && marks_.count(span.id)) cut.insert(span.id);
    }
    return cut;
}

void Ledger::Settle(const std::set<int>& ids, Fate fate) {
    for (int id : ids) marks_[id].fate = fate;
}

void Ledger::Overwrite(const std::set<int>& ids) {
    for (int id : ids) {
        if (marks_[id].fate == Fate::Owed) marks_[id].fate = Fate::Overwritten;
    }
}

std::optional<std::string> Ledger::Judge(const Snapshot& now, const std::set<int>& excused, Fate fate) {
    const std::set<int> inFile = InFile(now);
    std::set<int> inCopies;
    for (const auto& [name, bytes] : now.copies) {
        for (int id : Found(bytes)) inCopies.insert(id);
    }
    const std::set<int> inBox = now.box ? Found(*now.box) : std::set<int>{};
    std::string lost;
    int count = 0;
    for (auto& [id, mark] : marks_) {
        if (mark.fate != Fate::Owed && mark.fate != Fate::Overwritten) continue;
        const bool saved = Contains(inFile, id) || Contains(inCopies, id);
        if (saved && mark.fate == Fate::Overwritten) mark.fate = Fate::Owed;
        if (saved || Contains(inBox, id)) continue;
        if (Contains(excused, id)) {
            mark.fate = fate;
            continue;
        }
        // Another program's write took it, and no save of the note has put it back since.
        if (mark.fate == Fate::Overwritten) continue;
        if (++count <= 5) {
            lost += (lost.empty() ? "" : ", ") + MarkWord(mark.writer, id) + " (" + WriterName(mark.writer) +
                    " at step " + std::to_string(mark.step) + ")";
        }
    }
    if (count == 0) return std::nullopt;
    return std::to_string(count) + " mark(s) gone: " + lost + (count > 5 ? ", ..." : "") +
           ": not in the note file" + (now.file ? "" : " (there is none)") + ", not in any of the " +
           std::to_string(now.copies.size()) + " conflict copies, " +
           (now.box ? "not in the running note's text box" : "and no note is running");
}

int Ledger::Owed() const {
    int owed = 0;
    for (const auto& [id, mark] : marks_) owed += mark.fate == Fate::Owed ? 1 : 0;
    return owed;
}

}  // namespace note::promise
