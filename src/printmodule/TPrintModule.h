#pragma once

#include <QMessageBox>
#include <QPageLayout>
#include <QString>
#include <QtPlugin>

#include <chrono>
#include <functional>

class QByteArray;
class QWidget;

// What the program hands the print module for one print: the window, the
// sheet's name and page, and the program's own ways of writing the sheet and
// of telling the user. The module knows no sheet and no window class.
struct TPrintHost {
    QWidget* Window = nullptr;
    QString DocumentName;
    QPageLayout Page;
    // The longest time that a print waits for any word from the print
    // server, the program's and the module's alike.
    static constexpr std::chrono::milliseconds LongestServerWait{30000};
    // The time to wait for any word from the print server, at most the longest.
    std::chrono::milliseconds ServerWait{LongestServerWait};
    // Makes the sheet's PDF of page whole in pdf; returns an empty string or why not.
    std::function<QString(const QPageLayout& page, QByteArray& pdf)> RenderPdf;
    // Writes the sheet's PDF file of page at path; returns an empty string or the message.
    std::function<QString(const QString& path, const QPageLayout& page)> WriteFile;
    // Tells the user text in one message box.
    std::function<void(const QString& text, QMessageBox::Icon icon)> Tell;
};

// The print module: the print dialog and the conversation with the system's
// print server, in a library of its own that the program loads at the first
// print, so that a program that never prints never loads the print server's
// library or Qt's print support.
class TPrintModule {
public:
    virtual ~TPrintModule() = default;
    // Asks for a printer and prints on it, or into the file the dialog names.
    // Returns once the print has been sent, refused, abandoned or cancelled;
    // the window goes on meanwhile.
    virtual void Print(const TPrintHost& host) = 0;
    // Called as the window closes and the program is to end: while a job
    // that was to be cancelled may still be on the server, waits for its
    // cancel, at most host.ServerWait and with a progress dialog saying so,
    // then tells of each job the server may still hold.
    virtual void SettleBeforeQuit(const TPrintHost& host) = 0;
};

#define TPrintModule_iid "org.pcicardsettings.PciCardSettings.PrintModule/2"
Q_DECLARE_INTERFACE(TPrintModule, TPrintModule_iid)
