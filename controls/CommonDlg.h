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
    int Size = 0;  // points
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

    const CommonDlgSettings& Settings() const { return settings_; }

    int DialogType() const { return settings_.DialogType; }
    void SetDialogType(int type);
    COLORREF Color() const { return settings_.Color; }
    void SetColor(COLORREF color) { settings_.Color = color; }
    bool Bold() const { return settings_.Bold; }
    void SetBold(bool on) { settings_.Bold = on; }
    bool Italic() const { return settings_.Italic; }
    void SetItalic(bool on) { settings_.Italic = on; }
    bool StrikeOut() const { return settings_.StrikeOut; }
    void SetStrikeOut(bool on) { settings_.StrikeOut = on; }
    bool Underline() const { return settings_.Underline; }
    void SetUnderline(bool on) { settings_.Underline = on; }
    const std::string& FaceName() const { return settings_.FaceName; }
    void SetFaceName(const std::string& face) { settings_.FaceName = face; }
    int Size() const { return settings_.Size; }
    void SetSize(int points);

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
