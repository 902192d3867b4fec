#pragma once
// A push button that paints itself in colours of its own and lights up under the mouse.
#include <memory>
#include <optional>
#include <string>

#include "controls/Control.h"
#include "controls/SuperBtnLook.h"
#include "controls/Tooltip.h"
#include "controls/font/StoredFont.h"
#include "win/Colors.h"
#include "win/GdiObject.h"

namespace note {

struct SuperBtnImage {
    Bytes Data;
    COLORREF Transparent = kTopLeftPixel;
};

struct SuperBtnSettings {
    note::ButtonStyle ButtonStyle = note::ButtonStyle::Flat;
    bool DrawBorder = true;
    bool FlatFocus = false;
    note::PressShift PressShift = note::PressShift::RightAndDown;
    std::string Caption;
    Bytes Font;
    bool SystemColors = false;
    COLORREF NormalTextColor = 0;
    COLORREF NormalBackColor = kSystemButtonFace;
    COLORREF HotTextColor = 0;
    COLORREF HotBackColor = kSystemButtonFace;
    COLORREF FocusTextColor = 0;
    COLORREF FocusBackColor = kSystemButtonFace;
    SuperBtnImage NormalImage;
    SuperBtnImage HotImage;
    SuperBtnImage DisabledImage;
    note::ImageAlign ImageAlign = note::ImageAlign::Left;
    bool CheckBox = false;
    bool CheckState = false;
    bool DefaultButton = false;
    bool BuiltinSound = false;
    Bytes HoverSound;
    Bytes ClickSound;
    std::string TooltipText;
};

// The wave resource (type WAVE) played when BuiltinSound is on.
inline const char kBuiltinButtonSound[] = "SUPERBTN_SOUND";

class SuperBtn : public Control {
public:
    static std::unique_ptr<SuperBtn> Create(const ControlPlace& place, const SuperBtnSettings& settings);
    ~SuperBtn() override;

    bool OnCommand(WORD code) override;
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;
    // Nothing is painted behind the plate the button draws.
    HBRUSH OnCtlColor(HDC) override { return static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH)); }
    bool IsDefaultButton() const override { return default_; }
    // Enter on a default button: the same steps as a click the platform reports.
    void Click() override { OnClicked(); }

    bool Hot() const { return hot_; }
    bool CheckBoxMode() const { return checkBox_; }
    bool Checked() const { return checked_; }
    HWND Tooltip() const { return tooltip_.Handle(); }

private:
    struct Image {
        Bitmap color;
        Bitmap mask;
        SIZE size{};
    };

    explicit SuperBtn(const SuperBtnSettings& settings);
    static std::optional<Image> LoadImageData(const SuperBtnImage& source);
    LRESULT OnSubclassedMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void TakeOverStyle();
    void OnMouseMove(WPARAM keys, POINT client);
    void EndHot();
    void OnDisabled();
    LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetStyle(WPARAM style, LPARAM redraw);
    void OnSetCheck(WPARAM state);
    ButtonState StateOf(const DRAWITEMSTRUCT& item) const;
    static RECT DrawPlate(HDC dc, const SuperBtnLook& look, RECT r);
    static void DrawFrame(HDC dc, ButtonFrame frame, const RECT& r);
    RECT DrawStateImage(HDC dc, const ButtonState& state, RECT c) const;
    void DrawImage(HDC dc, const Image& image, POINT at) const;
    void DrawCaption(HDC dc, const SuperBtnLook& look, RECT c) const;
    static void DrawFocus(HDC dc, const RECT& plate);
    void OnClicked();
    void Play(const Bytes& wave);
    void MakeTooltip();
    void Relay(UINT msg, WPARAM wParam, LPARAM lParam);

    SuperBtnSettings settings_;
    ButtonColors colors_;
    note::Font font_;
    std::optional<Image> normalImage_, hotImage_, disabledImage_;
    bool hot_ = false;
    bool checkBox_ = false;
    bool checked_ = false;
    bool default_ = false;
    bool playedFromMemory_ = false;
    bool focusTakenByDisable_ = false;
    note::Tooltip tooltip_;
};

}  // namespace note
