#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// While the application object starts, a fatal message from Qt (such as "no
// Qt platform plugin could be initialized") would abort the process with a
// core dump. While a guard lives, such a message instead ends the program
// with TExitCode::Failure and one clear line on standard error. Qt's other messages
// meanwhile are held back, so that a failed start prints only that line; a
// guard that goes passes them on, in order, to the handler before it.
class TStartFailureGuard {
public:
    explicit TStartFailureGuard(QString failureLine);
    ~TStartFailureGuard();
    TStartFailureGuard(const TStartFailureGuard&) = delete;
    TStartFailureGuard& operator=(const TStartFailureGuard&) = delete;

private:
    struct THeldMessage {
        QtMsgType Type;
        QByteArray Category;
        QString Text;
    };

    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QString m_failureLine;
    QtMessageHandler m_previous = nullptr;
    QList<THeldMessage> m_held;
};
