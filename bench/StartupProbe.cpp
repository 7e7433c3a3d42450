// The program as it starts, with probes: the same entry as the program's own
// (application object, main window from its description, shown maximized,
// message loop), reporting the first frame in which the board photograph and
// every highlight ring are painted, then the moment the help window is on the
// screen with the peak memory at that moment, and then ending.
#include "StartupTrace.h"

#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TBoardImage.h"
#include "SetupCtrls/THelpForm.h"
#include "SetupCtrls/TSetupSupporter.h"
#include "platform/TApplication.h"
#include "template/TMainForm.h"

#include <QTimer>

namespace {

class ProbeApplication : public TApplication {
public:
    using TApplication::TApplication;

    TMainForm* form = nullptr;

    bool notify(QObject* receiver, QEvent* event) override {
        const bool handled = TApplication::notify(receiver, event);
        if (form)
            Probe(receiver, event);
        return handled;
    }

private:
    void Probe(const QObject* receiver, const QEvent* event) {
        if (!m_framePainted && StartupTrace::PaintedFrame(receiver, event, form->windowHandle()) &&
            RingsPainted()) {
            m_framePainted = true;
            StartupTrace::ReportMoment("frame");
            StartupTrace::ReportPeakMemory();
        }
        const THelpForm* help = form->SetSup->HelpForm();
        if (m_framePainted && !m_helpShown && help && help->isVisible() &&
            StartupTrace::PaintedFrame(receiver, event, help->windowHandle())) {
            m_helpShown = true;
            StartupTrace::ReportMoment("help");
            StartupTrace::ReportPeakMemory();
            QTimer::singleShot(0, this, &QApplication::quit);
        }
    }

    bool RingsPainted() const {
        int rings = 0;
        for (const TGraphicControl* control : form->BoardImage1->GraphicControls()) {
            const auto* ring = qobject_cast<const TBoardHighlight*>(control);
            if (ring && !ring->Prepared())
                return false;
            rings += ring ? 1 : 0;
        }
        return rings > 0;
    }

    bool m_framePainted = false;
    bool m_helpShown = false;
};

} // namespace

int main(int argc, char** argv) {
    ProbeApplication app(argc, argv);
    TMainForm mainForm;
    app.form = &mainForm;
    mainForm.ShowMaximized();
    return TApplication::exec();
}
