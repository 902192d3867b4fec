#include "windows/note/SaveNotices.h"

#include <windows.h>

namespace note {

std::wstring SaveFailureReason(SaveResult result) {
    switch (result) {
    case SaveResult::DiskFull: return L"磁盘已满。";
    case SaveResult::NoAccess: return L"没有在这个位置写入的权限。";
    case SaveResult::InUse: return L"便签文件正被另一个程序使用。";
    case SaveResult::ReadOnly: return L"便签文件被设成了只读。";
    case SaveResult::Saved:
    case SaveResult::Failed: break;
    }
    return L"便签文件或它所在的文件夹无法写入。";
}

std::wstring UnreadReasonText(ReadStatus status) {
    switch (status) {
    case ReadStatus::TooLarge: return L"文件大于 64 MiB。";
    case ReadStatus::NoAccess: return L"没有读这个文件的权限。";
    case ReadStatus::InUse: return L"文件正被另一个程序使用。";
    case ReadStatus::Read:
    case ReadStatus::Missing:
    case ReadStatus::Unreadable: break;
    }
    return L"文件无法读取。";
}

CloseChoice CloseChoiceFor(int answer) {
    switch (answer) {
    case IDYES: return CloseChoice::TryAgain;
    case IDNO: return CloseChoice::CloseWithoutChanges;
    default: return CloseChoice::BackToNote;
    }
}

Notice CloseFailedNotice(SaveResult result, const std::wstring& path) {
    return {L"便签未能保存",
            L"便签未能保存。\n\n原因：" + SaveFailureReason(result) + L"\n\n文件：" + path +
                L"\n\n要再保存一次吗？\n“是”：再保存一次。\n“否”：关闭便签，最近的修改不保存，文件保留原来的内容。"
                L"\n“取消”：回到便签，文字都还在。"};
}

Notice TypingFailedNotice(SaveResult result, const std::wstring& path) {
    return {L"便签没有存到磁盘上",
            L"便签的文字还在便签里，但没有存到磁盘上。\n\n原因：" + SaveFailureReason(result) + L"\n\n文件：" + path +
                L"\n\n几秒后会再试，之后每次修改后也会再试。"};
}

Notice UnreadNotice(ReadStatus status, const std::wstring& path) {
    // A holder lets go of its own accord: the note reads the file then, without being reopened.
    const std::wstring then = status == ReadStatus::InUse ? L"那个程序放开它以后，便签会自己读出它，然后就能输入了。"
                                                          : L"等原因消除后，关闭便签再打开。";
    return {L"便签文件没有读出",
            L"便签文件没有读出来。这次不会改动它，便签里也不能输入。\n\n原因：" + UnreadReasonText(status) +
                L"\n\n文件：" + path + L"\n\n" + then};
}

Notice SetAsideNotice(const std::wstring& setAside, const std::wstring& path) {
    return {L"便签文件被另一个程序改过",
            L"便签打开后，另一个程序改过便签文件。它写的内容已移到：\n" + setAside + L"\n\n便签里的文字已保存到：\n" +
                path};
}

}  // namespace note
