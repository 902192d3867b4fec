#include "storage/InPlaceWrite.h"

#include "storage/BriefLock.h"
#include "storage/WriterMark.h"

namespace note {

FileHandle OpenToOverwrite(FileOperations& files, BriefLockWait& wait, const std::wstring& path, DWORD& error) {
    for (;;) {
        FileHandle file(files, files.Create(path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING));
        if (file.Valid() && MarkLive(files, file.Get())) return file;
        // Marked by another copy writing it in place (in another Wine prefix, where sharing modes do not reach).
        error = file.Valid() ? ERROR_LOCK_VIOLATION : FailureCode();
        file.Close();
        if (!wait.Again(error, error == ERROR_ACCESS_DENIED && BeingReplaced(files, path)))
            return FileHandle(files, INVALID_HANDLE_VALUE);
    }
}

ULONGLONG LengthOf(ByteBuffers buffers) {
    ULONGLONG length = 0;
    for (const ByteView& buffer : buffers) length += buffer.size();
    return length;
}

bool WriteRange(FileOperations& files, HANDLE file, ByteBuffers buffers, ULONGLONG from, ULONGLONG to,
                ULONGLONG* written) {
    ULONGLONG offset = 0;  // where the current buffer begins among all of them
    for (const ByteView& buffer : buffers) {
        const ULONGLONG begin = offset, end = offset + buffer.size();
        offset = end;
        if (end <= from || begin >= to) continue;
        const ULONGLONG first = from > begin ? from - begin : 0;
        const ULONGLONG last = (to < end ? to : end) - begin;
        if (last - first > MAXDWORD) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        if (!files.Write(file, buffer.data() + first, static_cast<DWORD>(last - first))) return false;
        if (written) *written += last - first;
    }
    return true;
}

DWORD WriteOver(FileOperations& files, HANDLE file, ByteBuffers buffers) {
    const ULONGLONG length = LengthOf(buffers);
    ULONGLONG oldLength = 0;
    DWORD error = files.SizeOf(file, oldLength) ? 0 : FailureCode();
    // Growing writes real bytes: a file extended by SetEndOfFile alone may be sparse (it is under
    // Wine on Linux file systems) and reserve nothing.
    if (error == 0 && length > oldLength &&
        (!files.Seek(file, oldLength) || !WriteRange(files, file, buffers, oldLength, length) || !files.Flush(file)))
        error = FailureCode();
    ULONGLONG overwritten = 0;
    if (error == 0) {
        const ULONGLONG start = length < oldLength ? length : oldLength;
        if (!files.Seek(file, 0) || !WriteRange(files, file, buffers, 0, start, &overwritten) ||
            (length < oldLength && !files.SetEnd(file)) || !files.Flush(file))
            error = FailureCode();
    }
    // Stopped before any old byte was overwritten: cut back to the old note, whole.
    if (error != 0 && overwritten == 0 && length > oldLength) {
        if (files.Seek(file, oldLength)) files.SetEnd(file);
        files.Flush(file);
    }
    return error;
}

}  // namespace note
