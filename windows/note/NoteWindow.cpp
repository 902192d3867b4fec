#include "windows/note/NoteWindow.h"

#include <memory>

#include "storage/NoteLimit.h"
#include "windows/note/NoteHandlers.h"

namespace note {

namespace {
constexpr COLORREF kTextBoxYellow = RGB(216, 216, 0);
constexpr COLORREF kPaperYellow = RGB(219, 219, 0);
constexpr COLORREF kStripOlive = RGB(121, 121, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

WindowSettings NoteSettings() {
    WindowSettings s;
    s.Border = BorderStyle::None;
    s.Width = 217;
    s.Height = 192;
    s.Start = StartPosition::CenterScreen;
    s.ControlBox = true;
    s.ShowInTaskbar = true;
    s.DragAnywhere = true;
    s.EscCloses = true;
    return s;
}

EditBoxSettings NoteTextSettings() {
    EditBoxSettings s;
    s.MultiLine = true;
    s.Border = ControlBorder::None;
    s.BackColor = kTextBoxYellow;
    s.TextColor = kBlack;
    s.Font = MakeStoredFont(-14, FW_NORMAL, GB2312_CHARSET, "");
    s.MaxLength = kNoteBoxLimit;  // what the box can hold is read again at the next start
    return s;
}

// The three strip buttons: flat, lit light yellow with a thin frame under the mouse, olive at rest.
SuperBtnSettings StripButtonSettings(const char* caption) {
    SuperBtnSettings s;
    s.ButtonStyle = ButtonStyle::Flat;
    s.DrawBorder = true;
    s.FlatFocus = false;
    s.PressShift = PressShift::RightAndDown;
    s.Caption = caption;
    s.NormalTextColor = kBlack;
    s.NormalBackColor = kStripOlive;
    s.HotTextColor = kBlack;
    s.HotBackColor = kTextBoxYellow;
    s.FocusTextColor = kBlack;
    s.FocusBackColor = kStripOlive;
    return s;
}

SuperBtnSettings FontButtonSettings() {
    SuperBtnSettings s = StripButtonSettings("字");
    s.Font = MakeStoredFont(-12, FW_NORMAL, GB2312_CHARSET, "");
    return s;
}

LabelSettings StripSettings() {
    LabelSettings s;
    s.Caption = " Vantrel 的便签";
    s.BackColor = kStripOlive;
    s.TextColor = kBlack;
    s.HAlign = HAlign::Left;
    s.VAlign = VAlign::Centre;
    return s;
}

LabelSettings PaperSettings() {
    LabelSettings s;
    s.BackColor = kPaperYellow;
    s.TextColor = kTextBoxYellow;
    s.HAlign = HAlign::Left;
    s.VAlign = VAlign::Centre;
    return s;
}
}  // namespace

WindowDescription NoteWindowDescription(const std::shared_ptr<NoteHandlers>& handlers) {
    WindowDescription d;
    d.Name = kNoteWindow;
    d.Settings = NoteSettings();
    //            name       container left top width height visible tabstop enabled settings
    d.Controls = {
        {kNoteFontDialog, "", 176, 120, 24, 24, false, false, true, CommonDlgSettings{}},
        {kColorButton, "", 144, 0, 24, 24, true, true, true, StripButtonSettings("颜")},
        {kFontButton, "", 168, 0, 24, 24, true, true, true, FontButtonSettings()},
        {kCloseButton, "", 192, 0, 24, 24, true, true, true, StripButtonSettings("×")},
        {kNoteText, "", 8, 24, 209, 167, true, true, true, NoteTextSettings()},
        {kNoteStrip, "", 0, 0, 217, 24, true, false, true, StripSettings()},
        {kNotePaper, "", 0, 0, 217, 192, true, false, true, PaperSettings()},
    };
    if (!handlers) return d;
    // One set of handlers for the note windows this description makes; each keeps the note's
    // saving for its window from its creation to its destruction.
    d.Bindings = {
        {kNoteWindow, Event::Created, [handlers] { handlers->LoadNote(); }},
        {kNoteWindow, Event::Closing, nullptr, [handlers] { return handlers->SaveNoteAtClose(); }},
        {kNoteWindow, Event::Destroying, [handlers] { handlers->SaveNote(); }},
        {kNoteWindow, Event::SessionEnding, [handlers] { handlers->SaveNoteAtSessionEnd(); }},
        {kNoteWindow, Event::Moved, [handlers] { handlers->NoteMoved(); }},
        {kNoteText, Event::Changed, [handlers] { handlers->NoteChanged(); }},
        {kNoteText, Event::GotFocus, [handlers] { handlers->NoteFocused(); }},
        {kColorButton, Event::Click, [handlers] { handlers->OpenColorWindow(); }},
        {kFontButton, Event::Click, [handlers] { handlers->ChooseNoteFont(); }},
        {kCloseButton, Event::Click, [handlers] { handlers->CloseNote(); }},
    };
    return d;
}

}  // namespace note
