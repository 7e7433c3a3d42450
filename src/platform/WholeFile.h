#pragma once

#include <QByteArray>

#include <atomic>
#include <functional>

// Puts bytes into a file whole or not at all, with plain system calls that
// are each checked: Qt's file classes can drop a failed write and still
// report success. Each function returns 0, or the errno that says why the
// bytes did not all arrive.
namespace WholeFile {

// Where a write on another thread stands, for the thread that may cancel it:
// the temporary file replaces the target only once the write has moved it
// from Open to Replacing, and a cancel moves it from Open to Cancelled, so
// that exactly one of the two wins.
enum class TStage { Open, Cancelled, Replacing };

// Writes bytes to the file at path, a name in the system's own bytes.
//
// A regular file, or a name that does not exist yet, is replaced: the bytes
// go into a temporary file beside it, which is synced and renamed over the
// target only once complete, with the old file's mode and, where the
// process may set them, its owner and group. A file that the process may
// not write is not replaced (EACCES), though its folder may be written. On
// any failure, and when a signal ends the process meanwhile (any that a
// handler can catch), the temporary file is removed and the old file stays
// as it was. A symbolic link is followed to the file it names, which is
// made where it does not exist yet.
//
// A target that exists and is not a regular file (a FIFO, a device) is
// opened and written where it is, as cp does; a folder is refused.
//
// With a stage, another thread may cancel the write through Cancel until
// its file begins to replace the target; a cancelled write removes its
// temporary file and returns ECANCELED. Writes on several threads at once
// each keep their own temporary file.
int Write(const QByteArray& path, const QByteArray& bytes, std::atomic<TStage>* stage = nullptr);

// Cancels the write that stage belongs to, unless its file has already
// begun to replace the target. Returns whether the write is cancelled.
bool Cancel(std::atomic<TStage>& stage);

// Writes all of bytes to the open descriptor, e.g. standard output. A
// reader that went away is a failure (EPIPE), not the end of the process.
int WriteAll(int descriptor, const QByteArray& bytes);

// Tests set this to act while the temporary file exists, before its first
// byte is written; nullptr clears it.
void SetTemporaryFileHook(std::function<void()> hook);

} // namespace WholeFile
