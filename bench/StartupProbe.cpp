// The program as it starts, with probes: the program's own entry
// (ProgramEntry::Run: command line, application object, main window from its
// description with the File menu's sheet commands, shown maximized, message
// loop) with an application object that watches its events. It reports the
// first frame in which the board photograph and every highlight ring are
// painted, then the moment the help window is on the screen with the peak
// memory and the mapped libraries at that moment, and then ends.
#include "StartupTrace.h"

#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TBoardImage.h"
#include "SetupCtrls/THelpForm.h"
#include "SetupCtrls/TSetupSupporter.h"
#include "platform/TApplication.h"
#include "program/ProgramEntry.h"
#include "template/TMainForm.h"

#include <QTimer>

#include <memory>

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
            StartupTrace::ReportLibraries();
            StartupTrace::ReportIcon(form->windowHandle());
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
    ProgramEntry::TEntryHooks hooks;
    hooks.MakeApplication = [](int& count, char** arguments) {
        return std::make_unique<ProbeApplication>(count, arguments);
    };
    hooks.MainFormReady = [](TApplication& app, TMainForm& form) {
        static_cast<ProbeApplication&>(app).form = &form;
    };
    return ProgramEntry::Run(argc, argv, hooks);
}
