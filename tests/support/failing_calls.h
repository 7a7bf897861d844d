#pragma once
// Makes one kind of system call fail for the files of one folder, as a disk,
// a network file system or a full quota would: the test binary carries its own
// write, fdatasync/fsync, close and rename in front of the C library's, and
// they fail only while a FailingCall lives. They also count the calls, so a
// test can tell how often a step ran.
#include <QString>

namespace failingcalls
{

enum class Call { Write, Sync, Close, Rename };

class FailingCall
{
public:
    // `err` 0 counts the calls on files under `folder` without failing them.
    FailingCall(Call call, int err, const QString& folder);
    ~FailingCall();
    FailingCall(const FailingCall&) = delete;
    FailingCall& operator=(const FailingCall&) = delete;

    // Calls of the kind on files under the folder since this began.
    int calls() const;
};

// Called with the descriptor of every fsync and fdatasync of the binary, before
// the call: a test can tell which file was synced. Null to stop.
void setSyncWatcher(void (*watch)(int fd));

} // namespace failingcalls
