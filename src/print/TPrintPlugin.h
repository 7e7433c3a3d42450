#pragma once

#include "sheet/TPrintModule.h"

#include <QObject>

class QPrinter;

// The print module as a Qt plugin: the "no printer" check, Qt's print
// dialog, and the job sent through the print server's library on a thread
// of its own.
class TPrintPlugin : public QObject, public TPrintModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TPrintModule_iid)
    Q_INTERFACES(TPrintModule)

public:
    void Print(const TPrintHost& host) override;
    void SettleBeforeQuit(const TPrintHost& host) override;

private:
    // Returns an empty string once the server has taken the job, or was
    // told to stop; else the message that names the printer and the reason.
    static QString SendToServer(const TPrintHost& host, const QPrinter& printer);

    // A second print while one waits for the server is not started.
    bool m_printing = false;
};
