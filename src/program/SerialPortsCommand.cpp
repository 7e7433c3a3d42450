#include "program/SerialPortsCommand.h"

#include "platform/TComboBox.h"
#include "ports/TPortsForm.h"
#include "porttest/TPortTestForm.h"
#include "settings/CardOptions.h"
#include "template/TMainForm.h"

namespace SerialPortsCommand {

namespace {

// The clock option's caption as its popup and the Settings menu show it.
QString ClockCaption(const TMainForm& form) {
    for (const CardOptions::TOptionControls& option : CardOptions::Controls(form))
        if (option.Box == form.ClockBox)
            return option.Caption;
    return QStringLiteral("Clock Rate");
}

// One window per port: a second test of the same port could not open it.
void OpenPortTest(const TPortsForm::TPortTestRequest& request) {
    for (auto* open : request.Owner->findChildren<TPortTestForm*>(QString(), Qt::FindDirectChildrenOnly))
        if (open->Device() == request.Port.Device) {
            open->Show();
            open->activateWindow();
            return;
        }
    auto* window = new TPortTestForm(request.Owner, request.Port, request.NeededBaudBase, request.Clock,
                                     request.Protocol);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->Show();
    window->activateWindow();
}

} // namespace

void Install(TMainForm& form) {
    form.OnSerialPorts = [&form](TComponent*) { ShowPorts(form); };
}

void ShowPorts(TMainForm& form) {
    auto* window = form.findChild<TPortsForm*>(QString(), Qt::FindDirectChildrenOnly);
    if (window)
        window->Refresh();
    else
        window = new TPortsForm(&form, form.ClockBox, ClockCaption(form), OpenPortTest);
    window->Show();
    window->activateWindow();
}

} // namespace SerialPortsCommand
