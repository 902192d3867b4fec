#include "windows/note/LoadNotices.h"

#include "win/Digits.h"

namespace note {

std::wstring UnheldReasonText(NoteFit fit, UINT codePage) {
    switch (fit) {
    case NoteFit::ZeroByte: return L"文件里有零字节，文本框里的文字到那里就结束了。";
    case NoteFit::OutsideCodePage:
        return L"文件里有系统的 ANSI 代码页（" + Digits(codePage) + L"）没有的字符。";
    case NoteFit::Exact:
    case NoteFit::NotText: break;
    }
    return L"文件里有不成文字的字节：既不是系统代码页的文字，也不是 UTF-8 或带字节顺序标记的 UTF-16。";
}

Notice UnheldNotice(NoteFit fit, UINT codePage, const std::wstring& path) {
    return {L"便签文件不能原样显示",
            L"便签不能原样装下这个文件。这次只显示能显示的部分，不会改动文件，便签里也不能输入。\n\n原因：" +
                UnheldReasonText(fit, codePage) + L"\n\n文件：" + path};
}

Notice VirtualStoreNotice(const std::wstring& path) {
    return {L"便签在 VirtualStore 里",
            L"便签文件不在程序旁边，而在 Windows 替它另存的位置：\n" + path +
                L"\n\n原因：程序的文件夹在 Program Files 这类不能写入文件的位置，早先的 note.exe 在那里写的便签被 "
                L"Windows 转存到了这里。便签从这里读出，也保存到这里。\n\n把程序的文件夹搬到你能写入的位置（例如 "
                L"D:\\Tools），再把这个便签文件放到它旁边，就不会这样了。"};
}

}  // namespace note
