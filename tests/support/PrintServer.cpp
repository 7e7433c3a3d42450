#include "PrintServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>

#include <csignal>
#include <cups/cups.h>
#include <grp.h>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

void WriteFile(const QString& path, const QStringList& lines) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(lines.join(u'\n').toUtf8() + '\n') < 0)
        Fail(QStringLiteral("cannot write ") + path);
}

// The administration tools live in sbin, which a plain user's PATH may lack.
QString SbinTool(const QString& name) {
    for (const char* folder : {"/usr/sbin/", "/usr/bin/"})
        if (QFile::exists(QLatin1String(folder) + name))
            return QLatin1String(folder) + name;
    // The bare name leaves the search to PATH; if that fails too, the caller reports that the
    // program did not start or finish.
    return name;
}

} // namespace

TPrintServer::TPrintServer() {
    if (!m_root.isValid())
        Fail(QStringLiteral("no folder for the print server"));
    // cupsd runs its helpers as User and checks that its folders are theirs
    // to read; root runs them as the system's printing user.
    QFile::setPermissions(m_root.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::ExeOther);
    for (const char* folder : {"spool", "cache", "state", "tmp", "log", "output"})
        QDir(m_root.path()).mkpath(QLatin1String(folder));
    // The queues' printed output, written by the server's own user.
    QFile::setPermissions(m_root.filePath(QStringLiteral("output")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                              QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                              QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    WriteConfiguration();
    MakeServerBin();
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.start(SbinTool(QStringLiteral("cupsd")),
                   {QStringLiteral("-f"), QStringLiteral("-c"), m_root.filePath(QStringLiteral("cupsd.conf")),
                    QStringLiteral("-s"), m_root.filePath(QStringLiteral("cups-files.conf"))});
    if (!m_daemon.waitForStarted())
        Fail(QStringLiteral("cupsd does not start; is the package cups-daemon installed?"));
    // The socket is there before the server takes requests on it: a busy
    // machine can give the first lpadmin a server that is not yet listening.
    const QDeadlineTimer deadline(20000);
    while (!Answers() && !deadline.hasExpired() && m_daemon.state() == QProcess::Running)
        QThread::msleep(20);
    if (!Answers())
        Fail(QStringLiteral("cupsd does not answer on its socket; its log is in ") +
             m_root.filePath(QStringLiteral("log")));
}

bool TPrintServer::Answers() const {
    if (!QFile::exists(Socket()))
        return false;
    http_t* http = httpConnect2(Socket().toLocal8Bit().constData(), ippPort(), nullptr, AF_UNSPEC,
                                HTTP_ENCRYPTION_IF_REQUESTED, 1, 1000, nullptr);
    if (!http)
        return false;
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(count, jobs);
    httpClose(http);
    return count >= 0;
}

TPrintServer::~TPrintServer() {
    CloseConnection();
    if (m_stopped)
        Continue();
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(5000))
        m_daemon.kill();
    m_daemon.waitForFinished(5000);
    KeepLog();
    // The spool holds files of the server's own user; a plain user's
    // temporary folder still goes, as everything in it is the user's.
}

QString TPrintServer::Socket() const {
    return m_root.filePath(QStringLiteral("cups.sock"));
}

void TPrintServer::UseFromHere() const {
    qputenv("CUPS_SERVER", Socket().toLocal8Bit());
    // The library keeps the server it found first; this makes it look again.
    cupsSetServer(nullptr);
}

// SETTINGS_PRINT_SERVER_LOG names a folder where each server leaves its
// whole log, to see what a failed test's server heard.
QString TPrintServer::KeptLogFolder() {
    return qEnvironmentVariable("SETTINGS_PRINT_SERVER_LOG");
}

void TPrintServer::KeepLog() const {
    const QString folder = KeptLogFolder();
    if (folder.isEmpty())
        return;
    static int kept = 0;
    const QString name =
        QStringLiteral("cupsd-%1-%2.log").arg(QCoreApplication::applicationPid()).arg(++kept);
    QFile::copy(m_root.filePath(QStringLiteral("log/error_log")), QDir(folder).filePath(name));
}

void TPrintServer::WriteConfiguration() const {
    const bool root = geteuid() == 0;
    const passwd* account = getpwuid(geteuid());
    if (!account)
        Fail(QStringLiteral("the test's user has no account"));
    const QString user = root ? QStringLiteral("lp") : QString::fromLocal8Bit(account->pw_name);
    // A server of a plain user lets only its administrators (SystemGroup,
    // lpadmin by default) add printers: the user's own group makes the
    // test's user one. A root server knows root as one already.
    QStringList administrators;
    if (!root) {
        const group* own = getgrgid(account->pw_gid);
        if (!own)
            Fail(QStringLiteral("the test's user has no group"));
        administrators << QStringLiteral("SystemGroup ") + QString::fromLocal8Bit(own->gr_name);
    }
    WriteFile(
        m_root.filePath(QStringLiteral("cups-files.conf")),
        administrators +
            QStringList{QStringLiteral("ServerRoot ") + m_root.path(),
                        QStringLiteral("RequestRoot ") + m_root.filePath(QStringLiteral("spool")),
                        QStringLiteral("CacheDir ") + m_root.filePath(QStringLiteral("cache")),
                        QStringLiteral("StateDir ") + m_root.filePath(QStringLiteral("state")),
                        QStringLiteral("TempDir ") + m_root.filePath(QStringLiteral("tmp")),
                        QStringLiteral("AccessLog ") + m_root.filePath(QStringLiteral("log/access_log")),
                        QStringLiteral("ErrorLog ") + m_root.filePath(QStringLiteral("log/error_log")),
                        QStringLiteral("PageLog ") + m_root.filePath(QStringLiteral("log/page_log")),
                        QStringLiteral("ServerBin ") + m_root.filePath(QStringLiteral("serverbin")),
                        QStringLiteral("User ") + user, QStringLiteral("FileDevice Yes")});
    WriteFile(m_root.filePath(QStringLiteral("cupsd.conf")),
              {QStringLiteral("Listen ") + Socket(),
               QStringLiteral("LogLevel ") + (KeptLogFolder().isEmpty() ? "warn" : "debug"),
               QStringLiteral("PreserveJobFiles Yes"), QStringLiteral("WebInterface No"),
               QStringLiteral("Browsing No"), QStringLiteral("<Location />"),
               QStringLiteral("  Order allow,deny"), QStringLiteral("  Allow all"),
               QStringLiteral("</Location>")});
}

// The system's helpers of the server, and a backend of the test's own that
// adds each job it prints to the file its device names ("capture:PATH"): a
// raw queue runs no filter, and the server writes nothing to a file device
// without one.
void TPrintServer::MakeServerBin() const {
    const QDir bin(m_root.filePath(QStringLiteral("serverbin")));
    QDir().mkpath(bin.filePath(QStringLiteral("backend")));
    for (const char* folder : {"daemon", "notifier"})
        QFile::link(QStringLiteral("/usr/lib/cups/") + QLatin1String(folder),
                    bin.filePath(QLatin1String(folder)));
    const QString backend = bin.filePath(QStringLiteral("backend/capture"));
    // Asked with no arguments, a backend lists its devices: none.
    WriteFile(backend, {QStringLiteral("#!/bin/sh"), QStringLiteral("[ $# -ge 5 ] || exit 0"),
                        QStringLiteral("exec cat ${6:+\"$6\"} >> \"${DEVICE_URI#capture:}\"")});
    // Run as the server's user, since others may not write it.
    const QFileDevice::Permissions readable =
        QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
        QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    for (const QString& path : {bin.path(), bin.filePath(QStringLiteral("backend")), backend})
        QFile::setPermissions(path, readable);
}

void TPrintServer::Admin(const QString& tool, const QStringList& arguments) const {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), Socket());
    process.setProcessEnvironment(environment);
    process.start(SbinTool(tool), arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        Fail(tool + QStringLiteral(" ") + arguments.join(u' ') + QStringLiteral(" failed: ") +
             QString::fromLocal8Bit(process.readAllStandardError()));
}

void TPrintServer::AddQueue(const QString& name) {
    // A raw queue on a file of its own, which holds all the queue printed;
    // the job's file stays in the spool as sent.
    QFile output(Output(name));
    if (!output.open(QIODevice::WriteOnly) ||
        !output.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                               QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther))
        Fail(QStringLiteral("cannot make the queue's output file ") + output.fileName());
    Admin(QStringLiteral("lpadmin"),
          {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
           QStringLiteral("capture:") + output.fileName(), QStringLiteral("-m"), QStringLiteral("raw")});
    Admin(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name});
}

void TPrintServer::AddQueueWithPpd(const QString& name, const QByteArray& ppd) {
    QFile description(m_root.filePath(name + QStringLiteral(".ppd")));
    if (!description.open(QIODevice::WriteOnly) || description.write(ppd) != ppd.size())
        Fail(QStringLiteral("cannot write the queue's PPD file ") + description.fileName());
    description.close();
    Admin(QStringLiteral("lpadmin"),
          {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
           QStringLiteral("capture:") + Output(name), QStringLiteral("-P"), description.fileName()});
}

void TPrintServer::RemoveQueue(const QString& name) {
    Admin(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name});
}

void TPrintServer::Reject(const QString& name, const QString& reason) {
    Admin(QStringLiteral("cupsreject"), {QStringLiteral("-r"), reason, name});
}

void TPrintServer::Accept(const QString& name) {
    Admin(QStringLiteral("cupsaccept"), {name});
}

void TPrintServer::Stop() {
    if (::kill(pid_t(m_daemon.processId()), SIGSTOP) != 0)
        Fail(QStringLiteral("cannot stop cupsd"));
    m_stopped = true;
}

void TPrintServer::Continue() {
    if (::kill(pid_t(m_daemon.processId()), SIGCONT) != 0)
        Fail(QStringLiteral("cannot continue cupsd"));
    m_stopped = false;
}

// On one connection kept open, so that a test that asks again and again
// does not pile up connections that a busy server has not yet reaped: the
// server refuses a client beyond its limit per host, which would fail the
// program's own connection instead.
QList<int> TPrintServer::JobsOf(int which, bool states) const {
    cups_job_t* jobs = nullptr;
    int count = -1;
    for (int attempt = 0; attempt < 2 && count < 0; ++attempt) {
        if (!m_http || attempt > 0) {
            CloseConnection();
            m_http = httpConnect2(Socket().toLocal8Bit().constData(), ippPort(), nullptr, AF_UNSPEC,
                                  HTTP_ENCRYPTION_IF_REQUESTED, 1, 10000, nullptr);
        }
        if (!m_http)
            Fail(QStringLiteral("cannot reach the print server to list its jobs"));
        count = cupsGetJobs2(m_http, &jobs, nullptr, 0, which);
    }
    if (count < 0)
        Fail(QStringLiteral("the print server lists no jobs: ") + QString::fromUtf8(cupsLastErrorString()));
    QList<int> ids;
    for (int i = 0; i < count; ++i)
        ids << (states ? int(jobs[i].state) : jobs[i].id);
    cupsFreeJobs(count, jobs);
    return ids;
}

void TPrintServer::CloseConnection() const {
    if (m_http)
        httpClose(m_http);
    m_http = nullptr;
}

QList<int> TPrintServer::Jobs() const {
    return JobsOf(CUPS_WHICHJOBS_ALL);
}

QList<int> TPrintServer::ActiveJobs() const {
    return JobsOf(CUPS_WHICHJOBS_ACTIVE);
}

QList<int> TPrintServer::JobStates() const {
    return JobsOf(CUPS_WHICHJOBS_ALL, true);
}

QString TPrintServer::Output(const QString& queue) const {
    return m_root.filePath(QStringLiteral("output/") + queue);
}

qint64 TPrintServer::Printed(const QString& queue) const {
    return QFileInfo(Output(queue)).size();
}

// In the spool, names with d are the documents and names with c the control files. The job number
// in the name is padded with zeros, so sorting by name puts job 2 before job 10.
QStringList TPrintServer::JobFiles() const {
    const QDir spool(m_root.filePath(QStringLiteral("spool")));
    QStringList files;
    for (const QString& name : spool.entryList({QStringLiteral("d*")}, QDir::Files, QDir::Name))
        files << spool.filePath(name);
    return files;
}

bool TPrintServer::WaitForJobs(int count, int timeoutMs) const {
    // qWaitFor keeps handling this process's events while it waits, so a program part under test
    // can go on printing. More files than count also satisfy it, including those of earlier jobs.
    return QTest::qWaitFor([&] { return JobFiles().size() >= count; }, timeoutMs);
}
