#include "windows/note/SaveWorker.h"

#include <utility>

namespace note {

SaveWorker::~SaveWorker() { Finish(); }

bool SaveWorker::Start(SaveJob job) {
    if (Running()) return false;
    job_ = std::move(job);
    done_.reset();
    thread_ = CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr);
    if (!thread_) Run();
    return true;
}

std::optional<SaveDone> SaveWorker::Finish() {
    if (thread_) {
        // Joining is what hands the worker's report over to this thread.
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        thread_ = nullptr;
    }
    return std::exchange(done_, std::nullopt);
}

DWORD WINAPI SaveWorker::ThreadMain(void* worker) {
    static_cast<SaveWorker*>(worker)->Run();
    return 0;
}

void SaveWorker::Run() {
    SaveDone done;
    done.changes = job_.changes;
    // The file's bytes: the snapshot itself for a note in the ANSI code page, else converted.
    const EncodedNote bytes = EncodeNote(job_.text, job_.encoding);
    if (bytes.Complete()) done.report = SaveOverSeen(job_.path, {bytes.Bytes()}, job_.lastSeen, files_);
    job_.text = std::string();  // the snapshot's memory goes back as soon as it is written
    done_ = std::move(done);
    PostMessageA(notify_, message_, 0, 0);
}

}  // namespace note
