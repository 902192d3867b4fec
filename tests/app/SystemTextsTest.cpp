#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "storage/NotePath.h"
#include "windows/color/ColorWindow.h"
#include "windows/note/NoteWindow.h"

namespace note {
namespace {

const ControlDescription* ControlNamed(const WindowDescription& d, const std::string& name) {
    for (const ControlDescription& c : d.Controls)
        if (c.Name == name) return &c;
    return nullptr;
}

template <typename Settings>
std::string CaptionOf(const WindowDescription& d, const std::string& name) {
    const ControlDescription* c = ControlNamed(d, name);
    if (!c) return "<no control " + name + ">";
    const Settings* s = std::get_if<Settings>(&c->Settings);
    return s ? s->Caption : "<another kind of control>";
}

// The program's own texts are GBK bytes at run time, whatever the source encoding: read from the
// program's descriptions and names, compared with the bytes written out here.
TEST(SystemTexts, AreGbkBytes) {
    const WindowDescription noteWindow = NoteWindowDescription(nullptr);
    const WindowDescription colorWindow = ColorWindowDescription(nullptr);
    const struct {
        const char* what;
        std::string text;
        std::string gbk;
    } cases[] = {
        {"the note file's name", kNoteFileName, "\xC4\xDA\xC8\xDD.txt"},
        {"the close button", CaptionOf<SuperBtnSettings>(noteWindow, kCloseButton), "\xA1\xC1"},
        {"the colour button", CaptionOf<SuperBtnSettings>(noteWindow, kColorButton), "\xD1\xD5"},
        {"the strip's caption", CaptionOf<LabelSettings>(noteWindow, kNoteStrip),
         " Vantrel \xB5\xC4\xB1\xE3\xC7\xA9"},
        {"the colour window's title", colorWindow.Settings.Title.substr(0, 10), "\xC7\xEB\xD1\xA1\xD4\xF1\xD1\xD5\xC9\xAB"},
        {"the text box's name", kNoteText, "\xB1\xE0\xBC\xAD\xBF\xF2" "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.gbk) << c.what;
}

TEST(SystemTexts, RunUnderCodePage936) { EXPECT_EQ(GetACP(), 936u); }

}  // namespace
}  // namespace note
