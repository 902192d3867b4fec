#pragma once
// Holder of a standard dialog's settings and results; never shown. Used here in font mode.
#include <windows.h>

#include <memory>
#include <string>

#include "controls/Control.h"

namespace note {

// The DialogType of the font dialog, the one mode this holder opens.
constexpr int kFontDialog = 2;

struct CommonDlgSettings {
    int DialogType = 0;  // kFontDialog is the font dialog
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

    int DialogType() const { return settings_.DialogType; }
    void SetDialogType(int type);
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
