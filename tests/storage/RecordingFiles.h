#pragma once
// The system's file calls, each also written down in order, with faults planted on chosen calls:
// what a save did, and what it does when the system refuses a step.
#include <windows.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "storage/FileOperations.h"

namespace note::test {

class RecordingFiles : public FileOperations {
public:
    std::vector<std::wstring> ids;  // the temporary id of each attempt, then the system's
    std::vector<std::wstring> calls;
    std::vector<DWORD> pauses;  // every Pause, in milliseconds
    bool sleep = true;          // whether a Pause really waits
    bool refuseNewFiles = false;  // CREATE_NEW fails as in a folder without the right to create
    SYSTEMTIME localTime{};     // LocalTime when its year is set, else the system's
    std::wstring linkTarget;    // what LinkTarget reads from any link, when set (as Windows would)
    std::wstring reparsePoint;  // a path whose Attributes show a reparse point (Windows shows a link so)
    // Run before each call named as Refuse names it (and before "OpenToLook <path>", "Find <pattern>",
    // "Delete <path>" and "Close <path>"): a test holds a save at a chosen step there, or acts as
    // another program between two of its calls.
    std::function<void(const std::wstring& call)> beforeCall;

    // The next `times` calls whose record starts with `call` fail with `error` (and are recorded
    // with " refused" after them). Opens are named by kind: "CreateNew ", "OpenWrite ", "OpenRead "
    // or "OpenAttributes " and the path; other calls as they are recorded.
    // The first `after` such calls go through.
    void Refuse(const std::wstring& call, DWORD error, int times = 1 << 30, int after = 0) {
        faults_.push_back({call, error, times, after});
    }

    // Where each write began in its file, and how long it was.
    struct WriteAt {
        std::wstring path;
        ULONGLONG offset;
        DWORD size;
    };
    std::vector<WriteAt> writes;

    HANDLE Create(const std::wstring& path, DWORD access, DWORD share, DWORD disposition) override {
        // Faults name the kind of open: a new file, or an open to write, to read, or for attributes only.
        const wchar_t* kind = disposition == CREATE_NEW         ? L"CreateNew "
                              : (access & GENERIC_WRITE) != 0 ? L"OpenWrite "
                              : (access & GENERIC_READ) != 0  ? L"OpenRead "
                                                              : L"OpenAttributes ";
        const std::wstring call = kind + path;
        if (Refused(call)) return INVALID_HANDLE_VALUE;
        if (refuseNewFiles && disposition == CREATE_NEW) {
            Note(L"Create-refused " + path);
            SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
        HANDLE file = FileOperations::Create(path, access, share, disposition);
        DWORD error = GetLastError();
        if (file != INVALID_HANDLE_VALUE) {
            handles_.push_back({file, path});
            Note(L"Create " + path);
        } else {
            Note(call + L" failed " + std::to_wstring(error));
        }
        SetLastError(error);
        return file;
    }
    bool Write(HANDLE file, const void* data, DWORD size) override {
        LARGE_INTEGER zero{}, at{};
        SetFilePointerEx(file, zero, &at, FILE_CURRENT);
        if (Refused(L"Write " + PathOf(file))) return false;
        writes.push_back({PathOf(file), static_cast<ULONGLONG>(at.QuadPart), size});
        return Record(L"Write", file, FileOperations::Write(file, data, size));
    }
    bool Seek(HANDLE file, ULONGLONG offset) override {
        return Record(L"Seek", file, FileOperations::Seek(file, offset), L" " + std::to_wstring(offset));
    }
    bool SizeOf(HANDLE file, ULONGLONG& size) override { return FileOperations::SizeOf(file, size); }
    bool Flush(HANDLE file) override {
        if (Refused(L"Flush " + PathOf(file))) return false;
        return Record(L"Flush", file, FileOperations::Flush(file));
    }
    bool SetEnd(HANDLE file) override { return Record(L"SetEnd", file, FileOperations::SetEnd(file)); }
    bool Lock(HANDLE file, ULONGLONG offset, DWORD length) override {
        if (Refused(L"Lock " + PathOf(file))) return false;
        return Record(L"Lock", file, FileOperations::Lock(file, offset, length));
    }
    bool DeleteOpen(HANDLE file) override {
        if (Refused(L"DeleteOpen " + PathOf(file))) return false;
        return Record(L"DeleteOpen", file, FileOperations::DeleteOpen(file));
    }
    // Only the closes of opens made by Create are recorded; a look (OpenToLook) is no more written
    // down than Attributes. A closed handle is forgotten, as the system may hand out its value again.
    bool Close(HANDLE file) override {
        std::wstring path = PathOf(file);
        Before(L"Close " + path);
        bool ok = FileOperations::Close(file);
        DWORD error = GetLastError();
        if (Forget(file)) Note(L"Close " + path);
        SetLastError(error);
        return ok;
    }
    bool Move(const std::wstring& from, const std::wstring& to, DWORD flags) override {
        const std::wstring call = L"Move " + from + L" -> " + to;
        if (Refused(call)) return false;
        bool ok = FileOperations::Move(from, to, flags);
        DWORD error = GetLastError();
        Note(ok ? call : call + L" failed " + std::to_wstring(error));
        SetLastError(error);
        return ok;
    }
    bool HardLink(const std::wstring& link, const std::wstring& existing) override {
        const std::wstring call = L"HardLink " + link + L" <- " + existing;
        if (Refused(call)) return false;
        bool ok = FileOperations::HardLink(link, existing);
        DWORD error = GetLastError();
        Note(ok ? call : call + L" failed " + std::to_wstring(error));
        SetLastError(error);
        return ok;
    }
    DWORD Attributes(const std::wstring& path) override {
        if (!reparsePoint.empty() && path == reparsePoint) return FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_ARCHIVE;
        return FileOperations::Attributes(path);
    }
    bool SetAttributes(const std::wstring& path, DWORD attributes) override {
        bool ok = FileOperations::SetAttributes(path, attributes);
        Note(L"SetAttributes " + path);
        return ok;
    }
    bool Delete(const std::wstring& path) override {
        Before(L"Delete " + path);
        bool ok = FileOperations::Delete(path);
        Note(L"Delete " + path);
        return ok;
    }
    HANDLE OpenToLook(const std::wstring& path) override {
        Before(L"OpenToLook " + path);
        return FileOperations::OpenToLook(path);
    }
    std::vector<Found> Find(const std::wstring& pattern) override {
        Before(L"Find " + pattern);
        return FileOperations::Find(pattern);
    }
    bool LinkTarget(const std::wstring& path, std::wstring& target) override {
        Note(L"LinkTarget " + path);
        if (linkTarget.empty()) return FileOperations::LinkTarget(path, target);
        target = linkTarget;
        return true;
    }
    void Pause(DWORD milliseconds) override {
        Note(L"Pause " + std::to_wstring(milliseconds));
        pauses.push_back(milliseconds);
        if (sleep) FileOperations::Pause(milliseconds);
    }
    SYSTEMTIME LocalTime() override { return localTime.wYear ? localTime : FileOperations::LocalTime(); }
    std::wstring UniqueId(unsigned attempt) override {
        return attempt < ids.size() ? ids[attempt] : FileOperations::UniqueId(attempt);
    }

    // The index of the first call that is `call`, or -1.
    int IndexOf(const std::wstring& call) const {
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i] == call) return static_cast<int>(i);
        return -1;
    }
    // Every call, one a line, for a failure's message.
    std::wstring All() const {
        std::wstring all;
        for (const std::wstring& call : calls) all += call + L"\n";
        return all;
    }
    DWORD Paused() const {
        DWORD total = 0;
        for (DWORD pause : pauses) total += pause;
        return total;
    }

private:
    struct Open {
        HANDLE handle;
        std::wstring path;
    };
    struct Fault {
        std::wstring call;
        DWORD error;
        int times;
        int after;
    };
    std::vector<Open> handles_;
    std::vector<Fault> faults_;

    void Note(const std::wstring& call) { calls.push_back(call); }
    void Before(const std::wstring& call) {
        if (!beforeCall) return;
        const DWORD error = GetLastError();
        beforeCall(call);
        SetLastError(error);
    }
    bool Refused(const std::wstring& call) {
        Before(call);
        for (Fault& fault : faults_) {
            if (fault.times <= 0 || call.compare(0, fault.call.size(), fault.call) != 0) continue;
            if (fault.after > 0) {
                --fault.after;
                continue;
            }
            --fault.times;
            Note(call + L" refused");
            SetLastError(fault.error);
            return true;
        }
        return false;
    }
    bool Forget(HANDLE file) {
        for (auto it = handles_.rbegin(); it != handles_.rend(); ++it) {
            if (it->handle != file) continue;
            handles_.erase(std::next(it).base());
            return true;
        }
        return false;
    }
    std::wstring PathOf(HANDLE file) const {
        for (auto it = handles_.rbegin(); it != handles_.rend(); ++it)
            if (it->handle == file) return it->path;
        return L"?";
    }
    bool Record(const wchar_t* what, HANDLE file, bool ok, const std::wstring& detail = std::wstring()) {
        DWORD error = GetLastError();
        Note(std::wstring(what) + L" " + PathOf(file) + detail);
        SetLastError(error);
        return ok;
    }
};

}  // namespace note::test
