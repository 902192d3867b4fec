#include "tests/promise/OtherPrefix.h"

#include <windows.h>

#include "tests/driver/Driver.h"

namespace note::promise {

namespace {
// The helper's prefix may still be starting when the first request comes (a few seconds).
constexpr DWORD kReadyTimeoutMs = 120000;
// A start of the note there, the typing and the close.
constexpr DWORD kAnswerTimeoutMs = 90000;
}  // namespace

bool PutWhole(const std::string& folder, const std::string& name, const std::string& bytes) {
    const std::string part = folder + "\\" + name + ".part", whole = folder + "\\" + name;
    return e2e::WriteBytes(part, bytes) && MoveFileA(part.c_str(), whole.c_str());
}

OtherPrefix::~OtherPrefix() { PutWhole(folder_, kOtherQuit, ""); }

std::optional<std::string> OtherPrefix::TypeAndClose(const std::string& exeHostPath, const std::string& text) {
    if (!e2e::WaitUntil([&] { return e2e::FileExists(folder_ + "\\" + kOtherReady); }, kReadyTimeoutMs, 50))
        return std::nullopt;
    const int n = ++requests_;
    if (!PutWhole(folder_, OtherRequest(n), e2e::FromUnixPath(exeHostPath) + "\n" + text)) return std::nullopt;
    const std::string answer = folder_ + "\\" + OtherAnswer(n);
    if (!e2e::WaitUntil([&] { return e2e::FileExists(answer); }, kAnswerTimeoutMs, 20)) return std::nullopt;
    return e2e::ReadBytes(answer);
}

}  // namespace note::promise
