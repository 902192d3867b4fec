#include "tests/promise/Plan.h"

#include <utility>
#include <vector>

#include "tests/promise/Marks.h"

namespace note::promise {

namespace {

// Edits in a row before the person pauses: a run of them stays far below the autosave's 10 s bound.
constexpr int kMostEditsInRow = 6;
constexpr int kMostPasted = 12;

// Events of the machine that wait for the note to be saved first, so what they meet is certain.
bool WantsSavedNote(Act act) {
    return act == Act::Rewrite || act == Act::Append || act == Act::Touch || act == Act::Hold || act == Act::FillDisk;
}
// Those that meet the note either way: sometimes saved, sometimes with typing not yet on disk.
bool MeetsAnyNote(Act act) { return act == Act::Kill || act == Act::SessionEnd || act == Act::OtherPrefix; }

std::string Range(Writer writer, int first, int count) {
    std::string text = MarkWord(writer, first);
    if (count > 1) text += "-" + MarkWord(writer, first + count - 1);
    return text;
}

std::string Thousandths(int value) { return std::to_string(value / 10) + "." + std::to_string(value % 10) + "%"; }

}  // namespace

std::string Step::Text() const {
    switch (act) {
    case Act::Type: return (variant ? "\n" : " ") + MarkWord(Writer::Typed, firstMark);
    case Act::Paste: {
        // Lines of up to four marks, as a copied piece of a note would be.
        std::string text = variant ? "\r\n" : " ";
        for (int i = 0; i < marks; ++i) {
            if (i > 0) text += i % 4 == 0 ? "\r\n" : " ";
            text += MarkWord(Writer::Pasted, firstMark + i);
        }
        return text;
    }
    case Act::Rewrite: {
        std::string text;
        for (int i = 0; i < marks; ++i) text += MarkWord(Writer::OtherProgram, firstMark + i) + "\r\n";
        return text;
    }
    case Act::Append: return "\r\n" + MarkWord(Writer::OtherProgram, firstMark);
    case Act::OtherPrefix: return "\n" + MarkWord(Writer::SecondPrefix, firstMark);
    default: return "";
    }
}

std::string Step::Describe() const {
    switch (act) {
    case Act::Start: return "start note.exe";
    case Act::Type: return std::string("type ") + (variant ? "Enter " : "a blank, ") + MarkWord(Writer::Typed, firstMark);
    case Act::Paste:
        return "paste " + Range(Writer::Pasted, firstMark, marks) + " with Ctrl+V (" + (variant ? "a new line first)" : "a blank first)");
    case Act::Delete:
        if (to == 0) return "press Backspace " + std::to_string(from) + " times at the end of the text";
        return "select " + Thousandths(from) + " to " + Thousandths(to) + " of the text and press " +
               (variant ? "Backspace" : "Delete");
    case Act::Pause: return "pause until the note has saved";
    case Act::CloseByEsc: return "close the note by Esc";
    case Act::CloseByX: return "close the note by its close button";
    case Act::CloseByAltF4: return "close the note by Alt+F4";
    case Act::YesByEnter: return "answer the close box: Yes (try again) by Enter";
    case Act::YesByClick: return "answer the close box: Yes (try again) by a click";
    case Act::NoByClick: return "answer the close box: No (close without the latest changes) by a click";
    case Act::CancelByEsc: return "answer the close box: Cancel (back to the note) by Esc";
    case Act::CancelByClick: return "answer the close box: Cancel (back to the note) by a click";
    case Act::ColorWindow:
        return std::string("open the colour window by its button, then ") + (variant ? "click the upper apply button" : "Esc");
    case Act::FontDialog: return std::string("open the font dialog by its button, then ") + (variant ? "Enter (OK)" : "Esc");
    case Act::CloseNotices: return "click away the notices the note shows";
    case Act::SecondStart: return "start note.exe a second time";
    case Act::Rewrite:
        return "another program writes " + Range(Writer::OtherProgram, firstMark, marks) + " over the note file" +
               (variant ? " (a new file renamed over it)" : " (in place)");
    case Act::Append: return "another program appends " + MarkWord(Writer::OtherProgram, firstMark) + " to the note file";
    case Act::Touch: return "another program sets the note file's write time to now (its bytes stay)";
    case Act::Hold: return "another program holds the note file open, sharing nothing";
    case Act::Release: return "the other program lets go of the note file";
    case Act::FillDisk: return "the disk fills up";
    case Act::FreeDisk: return "the disk is freed";
    case Act::Kill: return "kill the note (TerminateProcess)";
    case Act::SessionEnd: return "end the session (wineboot -e)";
    case Act::OtherPrefix:
        return "the same note from a second Wine prefix: started, " + MarkWord(Writer::SecondPrefix, firstMark) +
               " typed, closed";
    }
    return "?";
}

Step Planner::Next() {
    Act act;
    if (!forced_.empty()) {
        act = forced_.front();
        forced_.pop_front();
    } else if (planned_ == 0) {
        // A fresh folder: a note another program wrote, or none yet.
        act = rng_.Percent(80) ? Act::Rewrite : Act::Start;
        if (act == Act::Rewrite) forced_.push_back(Act::Start);
    } else {
        act = Choose();
        // The first change that cannot be saved: the person waits to see the note say so.
        const bool untold = world_.phase == Phase::Up && world_.fault != Fault::None && world_.dirty && !world_.toldFault;
        const bool endsTheNote = act == Act::CloseByEsc || act == Act::CloseByX || act == Act::CloseByAltF4 ||
                                 act == Act::Kill || act == Act::SessionEnd;
        if (untold && act != Act::Pause && !endsTheNote) {
            forced_.push_front(act);
            act = Act::Pause;
        }
        const bool unsaved = world_.phase == Phase::Up && world_.dirty && world_.fault == Fault::None;
        if (unsaved && (WantsSavedNote(act) || (MeetsAnyNote(act) && rng_.Percent(50)))) {
            forced_.push_front(act);
            act = Act::Pause;
        }
    }
    const Step step = Make(act);
    before_ = world_;
    Apply(step);
    ++planned_;
    return step;
}

Act Planner::Choose() {
    const World& w = world_;
    const bool none = w.fault == Fault::None, held = w.fault == Fault::Held, full = w.fault == Fault::DiskFull;
    std::vector<std::pair<Act, int>> weights;
    auto offer = [&weights](Act act, int weight, bool when = true) {
        if (when) weights.emplace_back(act, weight);
    };
    switch (w.phase) {
    case Phase::Closed:
        offer(Act::Start, 50);
        offer(Act::Rewrite, 6, none);
        offer(Act::Append, 4, none);
        offer(Act::Touch, 3, none && w.fileKnown);
        offer(Act::Hold, 5, none && w.fileKnown);
        offer(Act::FillDisk, 3, none && abilities_.smallDisk);
        offer(Act::OtherPrefix, 3, none && abilities_.otherPrefix);
        offer(Act::Release, 10, held);
        offer(Act::FreeDisk, 10, full);
        break;
    case Phase::Up:
        if (w.editsInRow >= kMostEditsInRow) return Act::Pause;
        offer(Act::Type, 30);
        offer(Act::Paste, 8);
        offer(Act::Delete, 8, w.typedInBox);
        offer(Act::Pause, 10);
        offer(Act::CloseByEsc, 3);
        offer(Act::CloseByX, 3);
        offer(Act::CloseByAltF4, 3);
        offer(Act::ColorWindow, 3);
        offer(Act::FontDialog, 3);
        offer(Act::CloseNotices, 2);
        offer(Act::SecondStart, 2);
        offer(Act::Kill, 2);
        offer(Act::SessionEnd, 2);
        offer(Act::Rewrite, 3, none);
        offer(Act::Append, 3, none);
        offer(Act::Touch, 3, none);
        offer(Act::Hold, 3, none && w.fileKnown);
        offer(Act::FillDisk, 3, none && abilities_.smallDisk);
        offer(Act::OtherPrefix, 2, none && abilities_.otherPrefix);
        offer(Act::Release, 6, held);
        offer(Act::FreeDisk, 6, full);
        break;
    case Phase::CloseBox:
        offer(Act::YesByEnter, 4);
        offer(Act::YesByClick, 4);
        offer(Act::NoByClick, 4);
        offer(Act::CancelByEsc, 4);
        offer(Act::CancelByClick, 4);
        offer(Act::Release, 6, held);
        offer(Act::FreeDisk, 6, full);
        offer(Act::Kill, 1);
        offer(Act::SessionEnd, 2);
        offer(Act::SecondStart, 1);
        break;
    case Phase::Unread:
        offer(Act::Type, 6);
        offer(Act::Release, 10);
        offer(Act::CloseByEsc, 2);
        offer(Act::CloseByX, 2);
        offer(Act::CloseByAltF4, 2);
        offer(Act::CloseNotices, 2);
        offer(Act::Kill, 1);
        offer(Act::SessionEnd, 1);
        offer(Act::SecondStart, 1);
        break;
    }
    int total = 0;
    for (const auto& [act, weight] : weights) total += weight;
    int pick = rng_.Below(total);
    for (const auto& [act, weight] : weights) {
        if (pick < weight) return act;
        pick -= weight;
    }
    return weights.back().first;
}

Step Planner::Make(Act act) {
    Step step;
    step.act = act;
    switch (act) {
    case Act::Type:
    case Act::Append:
    case Act::OtherPrefix: step.marks = 1; break;
    case Act::Paste: step.marks = 1 + rng_.Below(kMostPasted); break;
    case Act::Rewrite: step.marks = 1 + rng_.Below(3); break;
    case Act::Delete:
        if (rng_.Percent(30)) {
            step.from = 1 + rng_.Below(3);
        } else {
            step.from = rng_.Below(1000);
            step.to = step.from + 1 + rng_.Below(1000 - step.from);
        }
        break;
    default: break;
    }
    step.variant = rng_.Percent(50);
    if (step.marks > 0) {
        step.firstMark = nextMark_;
        nextMark_ += step.marks;
    }
    return step;
}

void Planner::Apply(const Step& step) {
    World& w = world_;
    const bool up = w.phase == Phase::Up;
    switch (step.act) {
    case Act::Start:
        w.phase = w.fault == Fault::Held ? Phase::Unread : Phase::Up;
        w.dirty = w.typedInBox = w.toldFault = false;
        w.editsInRow = 0;
        break;
    case Act::Type:
    case Act::Paste:
        if (!up) break;
        w.dirty = w.typedInBox = true;
        ++w.editsInRow;
        break;
    case Act::Delete:
        if (!up) break;
        w.dirty = true;
        if (step.from == 0 && step.to == 1000) w.typedInBox = false;
        ++w.editsInRow;
        break;
    case Act::Pause:
        w.editsInRow = 0;
        if (up && w.fault == Fault::None && w.dirty) w.dirty = false, w.fileKnown = true;
        if (up && w.fault != Fault::None && w.dirty) w.toldFault = true;
        break;
    case Act::CloseByEsc:
    case Act::CloseByX:
    case Act::CloseByAltF4:
        if (up && w.fault != Fault::None && w.dirty) {
            w.phase = Phase::CloseBox;
            break;
        }
        // A missing note closed untouched is left an empty file, unless the disk is full.
        if (w.phase == Phase::Up && w.fault != Fault::DiskFull) w.fileKnown = true;
        w.phase = Phase::Closed;
        break;
    case Act::YesByEnter:
    case Act::YesByClick:
        if (w.fault != Fault::None) break;
        w.phase = Phase::Closed;
        w.fileKnown = true;
        break;
    case Act::NoByClick: w.phase = Phase::Closed; break;
    case Act::CancelByEsc:
    case Act::CancelByClick:
        w.phase = Phase::Up;
        w.editsInRow = 0;
        w.toldFault = true;
        break;
    case Act::Rewrite:
    case Act::Append:
    case Act::OtherPrefix: w.fileKnown = true; break;
    case Act::Hold:
    case Act::FillDisk:
        w.fault = step.act == Act::Hold ? Fault::Held : Fault::DiskFull;
        w.toldFault = false;
        break;
    case Act::Release:
    case Act::FreeDisk:
        w.fault = Fault::None;
        if (w.phase == Phase::Unread) {
            // The note reads its file once it can.
            w.phase = Phase::Up;
            w.typedInBox = false;
        } else if (up) {
            // The person types on, and the save that now succeeds comes after that change.
            forced_.push_front(Act::Pause);
            forced_.push_front(Act::Type);
        }
        break;
    case Act::Kill: w.phase = Phase::Closed; break;
    case Act::SessionEnd:
        if (w.dirty && w.fault == Fault::None) w.fileKnown = true;
        w.phase = Phase::Closed;
        break;
    case Act::ColorWindow:
    case Act::FontDialog:
    case Act::CloseNotices:
    case Act::SecondStart:
    case Act::Touch: break;
    }
    if (w.phase == Phase::Closed) {
        w.dirty = w.typedInBox = false;
        w.editsInRow = 0;
    }
}

}  // namespace note::promise
