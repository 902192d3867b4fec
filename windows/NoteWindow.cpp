/*
 * Describes the note as data: a small borderless window with one multi-line text box, loaded when
 * the window is created and saved when it ends. Nothing is created here; Window builds itself from
 * the returned description.
 */
#include "windows/NoteWindow.h"

#include "app/NoteFile.h"
#include "app/ProgramHandlers.h"

namespace note {

namespace {
constexpr COLORREF kTextBoxYellow = RGB(216, 216, 0);

WindowSettings NoteSettings() {
    WindowSettings s;
    s.Border = BorderStyle::None;
    s.Width = 217;
    s.Height = 192;
    s.Start = StartPosition::CenterScreen;
    s.ControlBox = true;
    s.ShowInTaskbar = true;
    // Without a border there is no title bar to drag by. The text box starts at 8, 24, which
    // leaves a strip of bare window at the left and top to take hold of.
    s.DragAnywhere = true;
    s.EscCloses = true;
    return s;
}

EditBoxSettings NoteTextSettings() {
    EditBoxSettings s;
    s.MultiLine = true;
    s.Border = 0;
    s.BackColor = kTextBoxYellow;
    s.TextColor = RGB(0, 0, 0);
    s.Font = MakeStoredFont(-14, FW_NORMAL, GB2312_CHARSET, "");
    return s;
}
}  // namespace

WindowDescription NoteWindowDescription() {
    WindowDescription d;
    d.Name = kNoteWindow;
    d.Settings = NoteSettings();
    //            name       container left top width height visible tabstop enabled settings
    d.Controls = {
        {kNoteText, "", 8, 24, 209, 167, true, true, true, NoteTextSettings()},
    };
    // SaveNote is bound to both endings because Windows may end the process after the session
    // message without destroying the window first.
    d.Bindings = {
        {kNoteWindow, Event::Created, LoadNote},
        {kNoteWindow, Event::Destroying, SaveNote},
        {kNoteWindow, Event::SessionEnding, SaveNote},
    };
    return d;
}

}  // namespace note
