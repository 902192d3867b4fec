#pragma once
// Holder of a standard dialog's settings and results; never shown. Used here in font mode.
#include <windows.h>

#include <memory>
#include <string>

#include "controls/Control.h"

namespace note {

// Which standard dialog Open shows, in the DialogType setting's numbers 0 to 3. The font dialog is
// the one this holder opens: the other numbers name dialogs this program never asks for, and a
// holder set to one of them shows nothing.
enum class DialogType { Font = 2 };
// The ends of the setting's range; a write outside it is clamped to the nearer end.
constexpr DialogType kLowestDialogType = DialogType{0};
constexpr DialogType kHighestDialogType = DialogType{3};

struct CommonDlgSettings {
    note::DialogType DialogType = kLowestDialogType;
    COLORREF Color = 0;
    bool Bold = false;
    bool Italic = false;
    bool StrikeOut = false;
    bool Underline = false;
    std::string FaceName;
    int Size = 0;  // points; below 0 is taken as 0
};

// The starting record of the font dialog: all zero, then filled from the settings.
LOGFONTA FontDialogStart(const CommonDlgSettings& settings, int dpiY);
// Takes a confirmed choice of the font dialog into the settings.
void TakeFontChoice(const LOGFONTA& chosen, COLORREF color, int dpiY, CommonDlgSettings& settings);
// The owner a standard dialog opened now gets: the active window's top-level window's last active pop-up.
HWND DialogOwner();

class CommonDlg : public Control {
public:
    static std::unique_ptr<CommonDlg> Create(const ControlPlace& place, const CommonDlgSettings& settings);

    note::DialogType DialogType() const { return settings_.DialogType; }
    void SetDialogType(note::DialogType type);
    // The font dialog's last confirmed choice, or the settings it was made with.
    COLORREF Color() const { return settings_.Color; }
    bool Bold() const { return settings_.Bold; }
    bool Italic() const { return settings_.Italic; }
    bool StrikeOut() const { return settings_.StrikeOut; }
    bool Underline() const { return settings_.Underline; }
    const std::string& FaceName() const { return settings_.FaceName; }
    int Size() const { return settings_.Size; }

    // Shows the dialog of DialogType modally; true when the user confirmed it. Only the font
    // dialog is used by this program: the other types show nothing and return false.
    bool Open();

    bool RaisesEvents() const override { return false; }

private:
    explicit CommonDlg(const CommonDlgSettings& settings) : settings_(settings) {}
    bool OpenFont();

    CommonDlgSettings settings_;
};

}  // namespace note
