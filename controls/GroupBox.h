#pragma once
// A standard group box that paints its caption in its own colours and reflects its children.
#include <windows.h>

#include <memory>
#include <string>

#include "controls/Alignment.h"
#include "controls/Control.h"
#include "controls/font/StoredFont.h"
#include "win/Colors.h"
#include "win/GdiObject.h"

namespace note {

struct GroupBoxSettings {
    std::string Caption;
    HAlign CaptionAlign = HAlign::Left;
    COLORREF TextColor = 0;
    COLORREF BackColor = kSystemButtonFace;
    Bytes Font;
};

// The BUTTON styles a set of settings asks for, before the window's own styles are added.
DWORD GroupBoxStyle(const GroupBoxSettings& settings);

class GroupBox : public Control {
public:
    static std::unique_ptr<GroupBox> Create(const ControlPlace& place, const GroupBoxSettings& settings);

    HBRUSH OnCtlColor(HDC dc) override;
    bool IsDragHandle() const override { return true; }
    bool RaisesEvents() const override { return false; }

private:
    explicit GroupBox(const GroupBoxSettings& settings) : settings_(settings) {}
    LRESULT OnSubclassedMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnEraseBackground(HDC dc);
    HBRUSH BackBrush();

    GroupBoxSettings settings_;
    Font font_;
    Brush brush_;
    COLORREF brushColor_ = 0;  // the resolved colour brush_ was made for
};

}  // namespace note
