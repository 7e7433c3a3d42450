#pragma once

#include "print/TPrintDialog.h"
#include "printmodule/TPrintModule.h"

#include <QObject>

// The print module as a Qt plugin: the printers asked for on a thread of
// their own, the module's own print dialog, and the job sent through the
// print server's library on a thread of its own: nothing of a print waits
// for the server on the window's thread.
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
    static QString SendToServer(const TPrintHost& host, const TPrintDialog::TChoice& choice);

    // A second print while one waits for the server is not started.
    bool m_printing = false;
};
