#pragma once
// The note files of the encoding tests and what they hold after a key is typed, as Python's codecs
// made them (tests/support/make-note-texts.py) into NOTE_TEXTS_DIR at build time.
#include <optional>
#include <string>

#include "tests/driver/Driver.h"
#include "tests/support/Folders.h"

namespace note::test {

// The Windows path of one of the files.
inline std::string NoteTextPath(const std::string& name) { return e2e::FromUnixPath(NOTE_TEXTS_DIR "/" + name); }

// Its bytes; nothing when it was not made (a code page without the text's characters, say).
inline std::optional<std::string> NoteTextBytes(const std::string& name) {
    const std::string path = NoteTextPath(name);
    return GetFile(std::wstring(path.begin(), path.end()));  // the build folder's path is ASCII
}

}  // namespace note::test
