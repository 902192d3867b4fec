#pragma once
// The system's file calls, with two things a file keeps on Windows that Wine keeps otherwise on
// the host's file systems: its attributes, which are the file's own whatever name it has by then
// (Wine keeps hidden and system alone, and shows every file as archive), and its creation time,
// which stays put when the file is rewritten (Wine shows the last change instead, and SetFileTime
// does not set it). Both are kept here per file, by its volume and index, from the first look at
// it or the last SetAttributes through these calls.
#include <windows.h>

#include <map>
#include <string>
#include <utility>

#include "storage/FileOperations.h"

namespace note::test {

class WindowsMetadata : public FileOperations {
public:
    // A file made new has nothing kept yet, even where the system hands out an old index again.
    HANDLE Create(const std::wstring& path, DWORD access, DWORD share, DWORD disposition) override {
        HANDLE file = FileOperations::Create(path, access, share, disposition);
        BY_HANDLE_FILE_INFORMATION information;
        if (file != INVALID_HANDLE_VALUE && disposition == CREATE_NEW) {
            const DWORD error = GetLastError();
            if (FileOperations::Information(file, information)) kept_.erase(KeyOf(information));
            SetLastError(error);
        }
        return file;
    }
    bool Information(HANDLE file, BY_HANDLE_FILE_INFORMATION& information) override {
        if (!FileOperations::Information(file, information)) return false;
        Kept& kept = kept_[KeyOf(information)];
        if (!kept.seen) {
            kept.seen = true;
            kept.created = information.ftCreationTime;
        }
        information.ftCreationTime = kept.created;
        information.dwFileAttributes = Shown(kept, information.dwFileAttributes);
        return true;
    }
    DWORD Attributes(const std::wstring& path) override {
        const DWORD attributes = FileOperations::Attributes(path);
        BY_HANDLE_FILE_INFORMATION information;
        if (attributes == INVALID_FILE_ATTRIBUTES || !Look(path, information)) return attributes;
        return information.dwFileAttributes;
    }
    bool AttributeData(const std::wstring& path, WIN32_FILE_ATTRIBUTE_DATA& data) override {
        if (!FileOperations::AttributeData(path, data)) return false;
        BY_HANDLE_FILE_INFORMATION information;
        if (Look(path, information)) {
            data.dwFileAttributes = information.dwFileAttributes;
            data.ftCreationTime = information.ftCreationTime;
        }
        return true;
    }
    bool SetAttributes(const std::wstring& path, DWORD attributes) override {
        if (!FileOperations::SetAttributes(path, attributes)) return false;
        BY_HANDLE_FILE_INFORMATION information;
        if (Look(path, information)) {
            Kept& kept = kept_[KeyOf(information)];
            kept.ownAttributes = true;
            kept.attributes = attributes;
        }
        return true;
    }

private:
    using Key = std::pair<DWORD, ULONGLONG>;
    struct Kept {
        bool seen = false;
        FILETIME created{};
        bool ownAttributes = false;
        DWORD attributes = 0;
    };
    std::map<Key, Kept> kept_;

    static Key KeyOf(const BY_HANDLE_FILE_INFORMATION& information) {
        return {information.dwVolumeSerialNumber,
                (ULONGLONG(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
    }
    // What Windows would show: the bits set last (FILE_ATTRIBUTE_NORMAL when none), beside what
    // the file is (a folder, a link) as the system says.
    static DWORD Shown(const Kept& kept, DWORD system) {
        if (!kept.ownAttributes) return system;
        const DWORD shown = (system & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) |
                            (kept.attributes & ~DWORD(FILE_ATTRIBUTE_NORMAL));
        return shown ? shown : FILE_ATTRIBUTE_NORMAL;
    }
    // The file at `path` as Information shows it; the caller's last error is left as it was.
    bool Look(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& information) {
        const DWORD error = GetLastError();
        HANDLE file = FileOperations::OpenToLook(path);
        const bool ok = file != INVALID_HANDLE_VALUE && Information(file, information);
        if (file != INVALID_HANDLE_VALUE) FileOperations::Close(file);
        SetLastError(error);
        return ok;
    }
};

}  // namespace note::test
