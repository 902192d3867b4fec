#include "storage/BriefLock.h"

#include "storage/FileHandle.h"

namespace note {

bool IsHeldElsewhere(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_USER_MAPPED_FILE;
}

bool BeingReplaced(FileOperations& files, const std::wstring& path) {
    FileHandle file(files, files.Create(path, FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING));
    if (file.Valid()) {
        file.Close();
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    const bool refused = GetLastError() == ERROR_ACCESS_DENIED;
    SetLastError(ERROR_ACCESS_DENIED);
    return refused;
}

bool BriefLockWait::Again(DWORD error, bool accessDeniedMayPass) {
    if (!IsHeldElsewhere(error) && !(accessDeniedMayPass && error == ERROR_ACCESS_DENIED)) return false;
    if (waited_ >= kTotalMs) return false;
    const DWORD pause = next_ < kTotalMs - waited_ ? next_ : kTotalMs - waited_;
    files_.Pause(pause);
    waited_ += pause;
    next_ *= 2;
    // The caller's next call must not see the pause's own last error.
    SetLastError(error);
    return true;
}

}  // namespace note
