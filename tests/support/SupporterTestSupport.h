#pragma once

#include "SetupCtrls/TSetupSupporter.h"
#include "platform/TApplication.h"
#include "platform/TForm.h"
#include "platform/TMessageWindow.h"

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>
#include <vector>

// Sets how many cards the stub driver library reports (through
// TALDRV_STUB_CARDS) for as long as it lives.
class StubCards {
public:
    explicit StubCards(int cards) { qputenv(Variable, QByteArray::number(cards)); }
    ~StubCards() { qunsetenv(Variable); }
    StubCards(const StubCards&) = delete;
    StubCards& operator=(const StubCards&) = delete;

private:
    static constexpr const char* Variable = "TALDRV_STUB_CARDS";
};

// Counts the timer messages that reach an object, before the object handles
// them; a wait for n ticks returns once the n-th has been handled.
class TTickCounter : public QObject {
public:
    explicit TTickCounter(QObject* target) { target->installEventFilter(this); }

    int Ticks() const { return m_ticks; }
    [[nodiscard]] bool WaitForTicks(int ticks, int timeoutMs = 5000) {
        return QTest::qWaitFor([&] { return m_ticks >= ticks; }, timeoutMs);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Timer)
            ++m_ticks;
        return false;
    }

private:
    int m_ticks = 0;
};

// Runs a real event loop until predicate holds or timeoutMs pass; unlike
// QTest::qWaitFor, it lets the loop block, so the application's idle moment
// comes.
template <class Predicate> [[nodiscard]] bool RunLoopUntil(Predicate predicate, int timeoutMs = 5000) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (predicate())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    check.start(10);
    if (!predicate())
        loop.exec();
    return predicate();
}

// Waits for n periods of an independent 100 ms timer: the time in which a
// supporter's ticks would have come.
inline void LetPeriodsPass(int periods) {
    int passed = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++passed; });
    timer.start(100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return passed >= periods; }, 5000));
}

// Shows window and waits until the application counts it as the active one.
[[nodiscard]] inline bool ShowActive(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// A bare main window with a setup supporter that carries the program's
// values. Message boxes are recorded and answered from answers (Ok when
// empty); an optional hook runs inside each box.
class SupporterFixture : public ::testing::Test {
protected:
    SupporterFixture() : supporter(new TSetupSupporter(&host)) {
        host.SetName(QStringLiteral("MainForm"));
        host.resize(800, 600);
        supporter->SetName(QStringLiteral("SetSup"));
        supporter->SetCompanyName(QStringLiteral("Taliro"));
        supporter->SetCardNameA(QStringLiteral("PCI-VRX2T"));
        supporter->SetCardNameB(QStringLiteral("PCI-VRX4P"));
        supporter->SetCallHow(QStringLiteral("between 8 am and 5 pm Pacific Time at (555) 555-0100"));
        TApplication::SetMessageBoxHandler([this](const TMessageBoxRequest& request) {
            boxes.push_back(request);
            if (insideBox)
                insideBox(request);
            if (answers.empty())
                return QMessageBox::Ok;
            const QMessageBox::StandardButton answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }

    ~SupporterFixture() override {
        TApplication::SetMessageBoxHandler(nullptr);
        TMessageWindow::SetTimersRefused(false);
    }

    void ShowHost() {
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    TMessageWindow* MessageWindow() const { return supporter->findChild<TMessageWindow*>(); }

    TForm host{nullptr};
    TSetupSupporter* supporter;
    std::vector<TMessageBoxRequest> boxes;
    std::deque<QMessageBox::StandardButton> answers;
    std::function<void(const TMessageBoxRequest&)> insideBox;
};
