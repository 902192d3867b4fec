// What Windows reads from note.exe before it runs it, read back from the built file: the version
// resource Explorer's Properties show, and the manifest that says how the program is to be run.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/driver/Driver.h"

namespace note::e2e {
namespace {

// The project's version, handed in by the build (NOTE_VERSION "major.minor.patch" and its parts).
constexpr const char* kVersion = NOTE_VERSION;

// Reads the version resource of the built exe, whose path comes from BuiltNoteExe, into data_ once
// before each test; nothing here starts the program. The tests then query that one copy: the fixed
// binary part, the list of translations, and the named texts through Value. A failed assertion in
// SetUp keeps the test body from running, so the bodies may count on data_ holding a resource.
class VersionInfo : public testing::Test {
protected:
    void SetUp() override {
        std::string exe = BuiltNoteExe();
        ASSERT_FALSE(exe.empty()) << "NOTE_EXE is not set";
        DWORD ignored = 0;
        // The size doubles as the check that there is a version resource at all: 0 means none
        // could be found, and GetLastError in the message says why.
        DWORD size = GetFileVersionInfoSizeA(exe.c_str(), &ignored);
        ASSERT_GT(size, 0u) << exe << " has no version resource (error " << GetLastError() << ")";
        data_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoA(exe.c_str(), 0, size, data_.data()));
    }

    // A value of the string table "\StringFileInfo\<block>\<name>" as the ANSI code page shows it,
    // or "<absent>".
    std::string Value(const std::string& block, const std::string& name) {
        std::string path = "\\StringFileInfo\\" + block + "\\" + name;
        // VerQueryValueA copies nothing: it sets this pointer to a place inside data_. The
        // std::string returned below is a copy, so callers may keep it. A missing entry gives a
        // marker that matches none of the expected texts, so the failure shows which entry is
        // absent.
        char* text = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(data_.data(), path.c_str(), reinterpret_cast<void**>(&text), &length) || !text)
            return "<absent>";
        return text;
    }

    // The raw resource block. Pointers from VerQueryValueA lead into it, so it must not be resized
    // or freed while one is in use.
    std::vector<char> data_;
};

TEST_F(VersionInfo, FixedPartCarriesTheProjectVersionOfAnApplication) {
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(data_.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    // The length is asserted before any field is read, so a shorter block ends the test instead of
    // being read past its end.
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // MAKELONG takes the low word first, so the major number lands in the high word. A version
    // 1.2.3 gives ms = 0x00010002 and ls = 0x00030000: the patch is the high word of ls, and the
    // fourth number, the low word, stays 0.
    const DWORD ms = MAKELONG(NOTE_VERSION_MINOR, NOTE_VERSION_MAJOR);
    const DWORD ls = MAKELONG(0, NOTE_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, ms);
    EXPECT_EQ(fixed->dwFileVersionLS, ls);
    EXPECT_EQ(fixed->dwProductVersionMS, ms);
    EXPECT_EQ(fixed->dwProductVersionLS, ls);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
}

TEST_F(VersionInfo, TranslationsListChineseWithCodePage936ThenEnglish) {
    WORD* pairs = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(data_.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&pairs), &length));
    ASSERT_EQ(length, 8u) << "two (language, code page) pairs";
    // Each pair, written as two four-digit hex numbers, is the name of a string table block:
    // 0x0804 with 936 (0x03a8) is "080403a8", and 0x0409 with 1200 (0x04b0) is "040904b0". The
    // next test looks its texts up under these names, so the two tests must change together.
    EXPECT_EQ(pairs[0], 0x0804);
    EXPECT_EQ(pairs[1], 936);
    EXPECT_EQ(pairs[2], 0x0409);
    EXPECT_EQ(pairs[3], 1200);
}

// The copyright with its year as "YYYY": the year is the commit's (tests/delivery/release-test.py
// checks which); here, that a year of four digits stands where it should.
std::string YearAsYYYY(std::string copyright) {
    const std::string mark = "(C) ";
    size_t at = copyright.find(mark);
    if (at == std::string::npos) return copyright;
    at += mark.size();
    if (copyright.size() >= at + 4 &&
        std::all_of(copyright.begin() + at, copyright.begin() + at + 4, [](unsigned char c) { return std::isdigit(c); }))
        copyright.replace(at, 4, "YYYY");
    return copyright;
}

// The Chinese texts are compared as GBK bytes: this file is compiled to GBK, and the session's ANSI
// code page is 936.
TEST_F(VersionInfo, EachStringTableHoldsTheProgramsTexts) {
    struct Case {
        const char* block;
        const char* name;
        std::string expected;
    };
    const Case cases[] = {
        {"080403a8", "CompanyName", "Vantrel"},
        {"080403a8", "FileDescription", "Vantrel 的便签"},
        {"080403a8", "ProductName", "Vantrel 便签"},
        {"080403a8", "FileVersion", kVersion},
        {"080403a8", "ProductVersion", kVersion},
        {"080403a8", "OriginalFilename", "note.exe"},
        {"080403a8", "LegalCopyright", "版权所有 (C) YYYY Vantrel"},
        {"040904b0", "CompanyName", "Vantrel"},
        {"040904b0", "FileDescription", "Vantrel's sticky note"},
        {"040904b0", "ProductName", "Vantrel Note"},
        {"040904b0", "FileVersion", kVersion},
        {"040904b0", "ProductVersion", kVersion},
        {"040904b0", "OriginalFilename", "note.exe"},
        {"040904b0", "LegalCopyright", "Copyright (C) YYYY Vantrel"},
    };
    for (const Case& c : cases) {
        std::string value = Value(c.block, c.name);
        if (std::string(c.name) == "LegalCopyright") value = YearAsYYYY(value);
        EXPECT_EQ(value, c.expected) << c.block << "\\" << c.name;
    }
}


// A manifest element: its namespace and local name, its attributes (namespace declarations left
// out), its text and its child elements.
struct Element {
    std::string ns, name, text;
    std::map<std::string, std::string> attributes;
    std::vector<Element> children;

    // The pointers lead into this element's own vector. They hold only as long as the tree is
    // neither changed nor destroyed.
    std::vector<const Element*> Children(const std::string& inNs, const std::string& named) const {
        std::vector<const Element*> found;
        for (const Element& child : children)
            if (child.ns == inNs && child.name == named) found.push_back(&child);
        return found;
    }
    // The one child of that name, or null when there is none or more than one.
    const Element* Child(const std::string& inNs, const std::string& named) const {
        // A doubled element gives null just as a missing one does, so the callers' null checks
        // also fail a manifest that says the same thing twice.
        std::vector<const Element*> found = Children(inNs, named);
        return found.size() == 1 ? found[0] : nullptr;
    }
    // Every element of that name in the tree below.
    void Below(const std::string& named, std::vector<const Element*>& found) const {
        // Goes depth first and ignores namespaces. The element it is called on is not tested
        // itself, and results are appended, so one vector can gather several names over several
        // calls.
        for (const Element& child : children) {
            if (child.name == named) found.push_back(&child);
            child.Below(named, found);
        }
    }
};

// Reads what a manifest is written in: a declaration, comments, elements with quoted attributes,
// default and prefixed namespaces, text. Nothing when the text is not well formed, as Windows then
// refuses to start the program.
class XmlReader {
public:
    explicit XmlReader(const std::string& text) : s_(text) {}

    // Exactly one root element, with only space, comments and "<?...?>" parts around it. Whatever
    // is left after that, such as a second root or stray text, makes the whole document count as
    // malformed.
    std::optional<Element> Document() {
        SkipMisc();
        std::optional<Element> root = ParseElement({});
        SkipMisc();
        if (!root || p_ != s_.size()) return std::nullopt;
        return root;
    }

private:
    using Scope = std::map<std::string, std::string>;  // prefix ("" for the default) to namespace

    // compare stops at the end of the text, so this is simply false when fewer characters are left
    // than asked for. It would throw if p_ lay beyond the end.
    bool At(const char* text) const { return s_.compare(p_, std::strlen(text), text) == 0; }
    void SkipSpace() {
        while (p_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[p_]))) ++p_;
    }
    // On failure the position stays where it was. SkipMisc relies on that: an unclosed comment is
    // left in place, and ParseElement or the end check in Document then rejects it.
    bool SkipPast(const char* end) {
        size_t at = s_.find(end, p_);
        if (at == std::string::npos) return false;
        p_ = at + std::strlen(end);
        return true;
    }
    void SkipMisc() {
        for (;;) {
            SkipSpace();
            if (!(At("<?") && SkipPast("?>")) && !(At("<!--") && SkipPast("-->"))) return;
        }
    }
    // The colon counts as part of a name, so "a:b" comes back whole and ParseElement splits it. An
    // empty result means that no name starts here, which the callers treat as malformed.
    std::string Name() {
        size_t start = p_;
        while (p_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[p_])) || std::strchr(":_-.", s_[p_])))
            ++p_;
        return s_.substr(start, p_ - start);
    }
    static std::string Trim(const std::string& text) {
        size_t first = text.find_first_not_of(" \t\r\n"), last = text.find_last_not_of(" \t\r\n");
        return first == std::string::npos ? "" : text.substr(first, last - first + 1);
    }

    // Expects p_ on the "<" and leaves it just after the element. The scope is taken by value: an
    // element adds its own declarations to its copy and hands that to its children, so they never
    // reach its siblings or its parent.
    std::optional<Element> ParseElement(Scope scope) {
        if (!At("<")) return std::nullopt;
        ++p_;
        const std::string qualified = Name();
        if (qualified.empty()) return std::nullopt;
        Element e;
        // All attributes are read before the element's own prefix is looked up, because the
        // declaration may stand on the same element, as in <a:b xmlns:a="u">.
        for (;;) {
            SkipSpace();
            if (At("/>") || At(">")) break;
            std::string attribute = Name();
            SkipSpace();
            if (attribute.empty() || !At("=")) return std::nullopt;
            ++p_;
            SkipSpace();
            if (p_ >= s_.size() || (s_[p_] != '"' && s_[p_] != '\'')) return std::nullopt;
            // The value runs to the next quote of the same kind, so a double-quoted value may hold
            // single quotes and the other way round.
            size_t end = s_.find(s_[p_], p_ + 1);
            if (end == std::string::npos) return std::nullopt;
            std::string value = s_.substr(p_ + 1, end - p_ - 1);
            p_ = end + 1;
            // Declarations go into the scope and not into the attributes, so tests can compare the
            // attribute map as a whole. In "xmlns:a" the prefix starts after the six characters of
            // "xmlns:". Another attribute given twice makes emplace fail, and with it the
            // document.
            if (attribute == "xmlns") scope[""] = value;
            else if (attribute.rfind("xmlns:", 0) == 0) scope[attribute.substr(6)] = value;
            else if (!e.attributes.emplace(attribute, value).second) return std::nullopt;
        }
        size_t colon = qualified.find(':');
        std::string prefix = colon == std::string::npos ? "" : qualified.substr(0, colon);
        e.name = colon == std::string::npos ? qualified : qualified.substr(colon + 1);
        // Without a prefix and without a default namespace the element's namespace stays empty. A
        // prefix that was never declared is an error instead.
        auto ns = scope.find(prefix);
        if (ns != scope.end()) e.ns = ns->second;
        else if (!prefix.empty()) return std::nullopt;
        if (At("/>")) {
            p_ += 2;
            return e;
        }
        ++p_;
        // Each turn takes the text up to the next "<" and then a comment, the closing tag or a
        // child. The pieces of text are joined, so "x<b/>y" leaves the text "xy" and one child.
        // Running out of text before the closing tag is malformed.
        for (;;) {
            size_t open = s_.find('<', p_);
            if (open == std::string::npos) return std::nullopt;
            e.text += s_.substr(p_, open - p_);
            p_ = open;
            if (At("<!--")) {
                if (!SkipPast("-->")) return std::nullopt;
            } else if (At("</")) {
                p_ += 2;
                // Compared with the prefix included, so the closing tag must be written just as
                // the opening one was.
                if (Name() != qualified) return std::nullopt;
                SkipSpace();
                if (!At(">")) return std::nullopt;
                ++p_;
                break;
            } else {
                std::optional<Element> child = ParseElement(scope);
                if (!child) return std::nullopt;
                e.children.push_back(std::move(*child));
            }
        }
        e.text = Trim(e.text);
        return e;
    }

    // Only a reference: the text must outlive the reader. The parsed elements hold their own
    // copies and do not depend on it.
    const std::string& s_;
    // The next character to read. It may equal the size of the text but never exceed it.
    size_t p_ = 0;
};

// The namespaces and values below are those of Microsoft's documentation of application manifests.
constexpr const char* kAsmV1 = "urn:schemas-microsoft-com:asm.v1";
constexpr const char* kAsmV3 = "urn:schemas-microsoft-com:asm.v3";
constexpr const char* kCompatibility = "urn:schemas-microsoft-com:compatibility.v1";
constexpr const char* kSettings2005 = "http://schemas.microsoft.com/SMI/2005/WindowsSettings";
constexpr const char* kSettings2016 = "http://schemas.microsoft.com/SMI/2016/WindowsSettings";
constexpr const char* kSettings2017 = "http://schemas.microsoft.com/SMI/2017/WindowsSettings";

// The supportedOS Id of each Windows, by its version number.
struct SupportedOs {
    WORD major, minor;
    const char* windows;
    const char* id;
};
// The ids are in lower case because the test lowers the manifest's ids before it compares them. A
// new entry must keep to that.
constexpr SupportedOs kSupportedOs[] = {
    {6, 0, "Windows Vista", "{e2011457-1546-43c5-a5fe-008deee3d3f0}"},
    {6, 1, "Windows 7", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"},
    {6, 2, "Windows 8", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"},
    {6, 3, "Windows 8.1", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}"},
    {10, 0, "Windows 10 and 11", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"},
};

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char can hold.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Takes the manifest out of the built exe and parses it before each test, along with the names of
// all manifest resources. The tests walk the parsed tree from root_, and print the raw text when
// something expected is not there. Since SetUp asserts that parsing worked, the tests use root_
// without checking it.
class Manifest : public testing::Test {
protected:
    void SetUp() override {
        exe_ = BuiltNoteExe();
        ASSERT_FALSE(exe_.empty()) << "NOTE_EXE is not set";
        // As a data file the exe is only mapped for its resources: none of its code runs and its
        // imports are not loaded.
        HMODULE module = LoadLibraryExA(exe_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << exe_ << " (error " << GetLastError() << ")";
        EnumResourceNamesA(module, RT_MANIFEST, &Manifest::OneName, reinterpret_cast<LONG_PTR>(&names_));
        if (HRSRC found = FindResourceA(module, CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST)) {
            HGLOBAL loaded = LoadResource(module, found);
            const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
            // LockResource points into the mapped file, so the bytes must be copied before
            // FreeLibrary unmaps it.
            if (bytes) text_.assign(bytes, SizeofResource(module, found));
        }
        // Freed ahead of the assertions, since a failed ASSERT returns from SetUp at once and
        // would skip it.
        FreeLibrary(module);
        ASSERT_FALSE(text_.empty()) << "no RT_MANIFEST resource 1 (CREATEPROCESS_MANIFEST_RESOURCE_ID) in " << exe_;
        root_ = XmlReader(text_).Document();
        ASSERT_TRUE(root_.has_value()) << "the manifest is not well-formed XML:\n" << text_;
    }

    static BOOL CALLBACK OneName(HMODULE, LPCSTR, LPSTR name, LONG_PTR names) {
        // A resource name is either a string or a small number carried in the pointer itself,
        // which must not be read as a string. The number 1 is stored as "1". Returning TRUE keeps
        // the enumeration going, so a second manifest shows up in the list too.
        reinterpret_cast<std::vector<std::string>*>(names)->push_back(
            IS_INTRESOURCE(name) ? std::to_string(reinterpret_cast<ULONG_PTR>(name)) : std::string(name));
        return TRUE;
    }

    // The subsystem version in note.exe's PE header: the oldest Windows that will start it.
    std::optional<std::pair<WORD, WORD>> HeaderMinimum() const {
        std::optional<std::string> bytes = ReadBytes(exe_);
        if (!bytes || bytes->size() < sizeof(IMAGE_DOS_HEADER)) return std::nullopt;
        auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes->data());
        // Both headers are measured against the file's size before they are read, so a cut-off
        // file gives no version instead of a read past the buffer.
        if (dos->e_magic != IMAGE_DOS_SIGNATURE || bytes->size() < dos->e_lfanew + sizeof(IMAGE_NT_HEADERS32))
            return std::nullopt;
        auto nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(bytes->data() + dos->e_lfanew);
        if (nt->Signature != IMAGE_NT_SIGNATURE) return std::nullopt;
        return std::make_pair(nt->OptionalHeader.MajorSubsystemVersion, nt->OptionalHeader.MinorSubsystemVersion);
    }

    std::string exe_, text_;
    std::vector<std::string> names_;
    std::optional<Element> root_;
};

TEST_F(Manifest, IsTheProcessManifestAndTheOnlyOne) {
    EXPECT_EQ(names_, std::vector<std::string>{"1"});
}

TEST_F(Manifest, IsAnAssemblyOfManifestVersionOne) {
    EXPECT_EQ(root_->ns, kAsmV1);
    EXPECT_EQ(root_->name, "assembly");
    // The [] adds an empty text when the attribute is missing, so the test then fails on the
    // comparison rather than with an exception.
    EXPECT_EQ(root_->attributes["manifestVersion"], "1.0");
}

// No elevation prompt and no virtualisation: file writes go where the program says.
TEST_F(Manifest, RunsAsInvokerWithoutUiAccess) {
    const Element* trust = root_->Child(kAsmV3, "trustInfo");
    ASSERT_NE(trust, nullptr) << text_;
    // Each step down tests the one before for null, so one assertion at the end covers a gap at
    // any level.
    const Element* security = trust->Child(kAsmV3, "security");
    const Element* privileges = security ? security->Child(kAsmV3, "requestedPrivileges") : nullptr;
    const Element* level = privileges ? privileges->Child(kAsmV3, "requestedExecutionLevel") : nullptr;
    ASSERT_NE(level, nullptr) << text_;
    // The whole map is compared, so an additional attribute fails the test as much as a wrong
    // value does.
    EXPECT_EQ(level->attributes, (std::map<std::string, std::string>{{"level", "asInvoker"}, {"uiAccess", "false"}}));
}

// From the oldest Windows the header lets start the program up to Windows 10 and 11, and no other.
TEST_F(Manifest, SupportsEveryWindowsFromTheHeadersMinimumOn) {
    std::optional<std::pair<WORD, WORD>> minimum = HeaderMinimum();
    ASSERT_TRUE(minimum.has_value()) << exe_ << " has no PE header";
    std::vector<std::string> expected;
    // Pairs compare by major version first and then by minor. A header minimum of 6.1 leaves out
    // 6.0 and expects the ids for 6.1, 6.2, 6.3 and 10.0.
    for (const SupportedOs& os : kSupportedOs)
        if (std::make_pair(os.major, os.minor) >= *minimum) expected.push_back(os.id);
    ASSERT_FALSE(expected.empty()) << "no Windows in the table for " << minimum->first << "." << minimum->second;

    const Element* compatibility = root_->Child(kCompatibility, "compatibility");
    const Element* application = compatibility ? compatibility->Child(kCompatibility, "application") : nullptr;
    ASSERT_NE(application, nullptr) << text_;
    std::vector<std::string> ids;
    for (const Element* os : application->Children(kCompatibility, "supportedOS")) ids.push_back(Lower(os->attributes.at("Id")));
    // Sorting both lists makes the order in the manifest irrelevant, but duplicates stay, so an id
    // listed twice still fails.
    std::sort(ids.begin(), ids.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected) << "for a minimum of " << minimum->first << "." << minimum->second;
}

// Laid out in fixed pixels: DPI-unaware, scaled by Windows, with GDI drawing at the monitor's
// resolution; nothing that turns on the newer awareness modes.
TEST_F(Manifest, StaysDpiUnawareWithGdiScaling) {
    // The compatibility section has an "application" element too. The namespace tells them apart:
    // this one is in asm.v3, directly below the root.
    const Element* application = root_->Child(kAsmV3, "application");
    const Element* settings = application ? application->Child(kAsmV3, "windowsSettings") : nullptr;
    ASSERT_NE(settings, nullptr) << text_;
    const Element* dpiAware = settings->Child(kSettings2005, "dpiAware");
    const Element* gdiScaling = settings->Child(kSettings2017, "gdiScaling");
    ASSERT_NE(dpiAware, nullptr) << text_;
    ASSERT_NE(gdiScaling, nullptr) << text_;
    EXPECT_EQ(Lower(dpiAware->text), "false");
    EXPECT_EQ(Lower(gdiScaling->text), "true");
    // Where Windows knows dpiAwareness it takes precedence over dpiAware, so the "false" above
    // would no longer decide.
    EXPECT_TRUE(settings->Children(kSettings2016, "dpiAwareness").empty()) << text_;
    // With the two settings found above, a count of 2 means there is no other setting of any name
    // or namespace.
    EXPECT_EQ(settings->children.size(), 2u) << text_;
}

// The classic controls: no side-by-side dependency, so no common controls 6.
TEST_F(Manifest, DependsOnNoOtherAssembly) {
    std::vector<const Element*> dependencies;
    // Both names are searched at any depth, so a dependentAssembly is found even outside a
    // dependency element.
    root_->Below("dependency", dependencies);
    root_->Below("dependentAssembly", dependencies);
    EXPECT_TRUE(dependencies.empty()) << text_;
}

}  // namespace
}  // namespace note::e2e
