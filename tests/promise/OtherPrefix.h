#pragma once
// The note opened from a second Wine prefix, whose wineserver the driver cannot reach: a helper
// program there (othercopy/OtherCopy.cpp) runs it on request. Requests and answers are files in a
// folder both prefixes see, each written whole under another name first.
#include <optional>
#include <string>
#include <utility>

namespace note::promise {

// File names of the exchange, shared with the helper.
inline constexpr char kOtherReady[] = "ready";
inline constexpr char kOtherQuit[] = "quit";
inline std::string OtherRequest(int n) { return "request-" + std::to_string(n); }
inline std::string OtherAnswer(int n) { return "answer-" + std::to_string(n); }
// What the helper answers when the note there saved the text and ended.
inline constexpr char kOtherSaved[] = "saved";

// Writes `bytes` to folder\name by way of a name nobody reads, so the reader never sees half.
bool PutWhole(const std::string& folder, const std::string& name, const std::string& bytes);

class OtherPrefix {
public:
    explicit OtherPrefix(std::string folder) : folder_(std::move(folder)) {}
    ~OtherPrefix();
    OtherPrefix(const OtherPrefix&) = delete;
    OtherPrefix& operator=(const OtherPrefix&) = delete;

    // Starts the note.exe at this host path in the second prefix, types the text at the end of its
    // note ('\n' for a new line) and closes it. The helper's answer (kOtherSaved, or what went
    // wrong), or nothing when it does not answer in time.
    std::optional<std::string> TypeAndClose(const std::string& exeHostPath, const std::string& text);

private:
    std::string folder_;
    int requests_ = 0;
};

}  // namespace note::promise
