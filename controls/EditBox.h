#pragma once
// The text box: a standard EDIT control with its own colours, font and content access.
#include <memory>
#include <string>

#include "controls/Alignment.h"
#include "controls/ChildWindow.h"
#include "controls/Control.h"
#include "controls/font/FontSpec.h"
#include "controls/font/StoredFont.h"
#include "win/GdiObject.h"

namespace note {

// The values are the settings' numbers.
enum class InputMode { Normal = 0, ReadOnly = 1, Password = 2 };
enum class ScrollBars { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };  // of a multi-line box
enum class CaseConversion { None = 0, Lower = 1, Upper = 2 };                // of typed letters

struct EditBoxSettings {
    std::string Content;  // the text the control starts with; the box keeps no copy of it
    ControlBorder Border = ControlBorder::Sunken;  // GradientFrame is a label's: no frame here
    COLORREF TextColor = 0;
    COLORREF BackColor = 0x00FFFFFF;
    Bytes Font;  // empty, or one LOGFONTA record
    bool HideSelection = true;
    int MaxLength = 0;  // characters the user may bring in (typing, pasting); 0: the system's largest
    bool MultiLine = false;
    note::ScrollBars ScrollBars = note::ScrollBars::None;
    note::HAlign HAlign = note::HAlign::Left;
    note::InputMode InputMode = note::InputMode::Normal;
    WORD PasswordChar = '*';
    note::CaseConversion CaseConversion = note::CaseConversion::None;
    int SelStart = 0;
    int SelLength = 0;
};

// The EDIT styles a set of settings asks for, before the window's own styles are added.
DWORD EditBoxStyle(const EditBoxSettings& settings);

class EditBox : public Control {
public:
    static std::unique_ptr<EditBox> Create(const ControlPlace& place, const EditBoxSettings& settings);

    std::string Content() const;
    void SetContent(const std::string& text);
    // True once the user (or a replacement of the selection) changed the text since it was last written.
    bool Modified() const;
    // Marks the text as changed or not, e.g. unchanged once it has been saved.
    void SetModified(bool modified);
    // Takes no typing, pasting or cutting while read-only; its colours stay its own.
    void SetReadOnly(bool readOnly);

    COLORREF TextColor() const { return settings_.TextColor; }
    void SetTextColor(COLORREF color);
    COLORREF BackColor() const { return settings_.BackColor; }
    void SetBackColor(COLORREF color);
    void SetFont(const FontSpec& fontSpec);

    bool OnCommand(WORD code) override;
    HBRUSH OnCtlColor(HDC dc) override;
    bool ClaimsKey(UINT vk) const override;

private:
    explicit EditBox(const EditBoxSettings& settings) : settings_(settings) {}
    LRESULT OnSubclassedMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool OnChar(WPARAM ch);
    void ApplyFont();

    EditBoxSettings settings_;  // Content left empty: the control holds the text
    Brush brush_;
    Font font_;
    bool writingContent_ = false;
    BYTE pendingLead_ = 0;  // the lead byte of a double-byte character typed as two WM_CHARs
};

}  // namespace note
