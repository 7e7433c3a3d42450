#pragma once

#include <QObject>
#include <functional>
#include <map>

// A hidden object that receives the timer messages of a non-visual
// component. Timers carry the numbers the component chooses; setting a timer
// that runs already restarts its period, and killing one that does not run is
// harmless.
class TMessageWindow : public QObject {
    Q_OBJECT
public:
    using TTimerMessage = std::function<void(int timerId)>;

    explicit TMessageWindow(TTimerMessage onTimer, QObject* parent = nullptr);
    ~TMessageWindow() override;

    // Starts timer timerId with a period of intervalMs; false when the
    // platform refuses it.
    [[nodiscard]] bool SetTimer(int timerId, int intervalMs);
    void KillTimer(int timerId);
    bool TimerRunning(int timerId) const { return m_timers.contains(timerId); }

    // Seam for tests: while set, every SetTimer is refused as when the
    // platform has no timer left.
    static void SetTimersRefused(bool refused);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    TTimerMessage m_onTimer;
    std::map<int, int> m_timers; // our number -> Qt's timer id
};
