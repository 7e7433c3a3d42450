#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>

class QWidget;

// Writes a finished PDF into a file on a thread of its own, so that a file
// system that is slow or has stopped answering (a hung network share, a
// stopped FUSE server) never holds the window: the window goes on painting
// and a window-modal progress dialog with Cancel shows once the write takes
// longer than a moment. The thread keeps everything it uses, so a write that
// never returns outlives the window safely.
class TBackgroundSave {
public:
    // How long a write runs before its progress shows.
    static constexpr std::chrono::milliseconds ShowAfter{500};
    // How long closing the window waits at most for writes still running.
    static constexpr std::chrono::seconds QuitWait{30};

    // Writes pdf to the file at path (see WholeFile::Write; a FIFO, a device
    // or a socket is refused, since the write would wait for a reader) and
    // returns once it has ended or the user cancelled it. Returns an empty
    // string when the file was written or the save cancelled, else the
    // message for the user. A cancelled save leaves the old file as it was,
    // or no file where there was none: its temporary file is removed once
    // the file system answers again.
    static QString Run(QWidget* window, const QString& path, QByteArray pdf);

    // As the window closes: waits for the saves that still run and were not
    // cancelled, at most wait, with a progress dialog saying so whose button
    // ends the wait. A save that has not ended by then is cancelled. Returns
    // the names of their files.
    static QStringList AwaitRunning(QWidget* window, std::chrono::milliseconds wait = QuitWait);
};
