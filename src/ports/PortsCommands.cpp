/*
 * Hangs the Serial Ports window on the main form's OnSerialPorts event and keeps it to one window
 * per form by looking among the form's direct children before building one.
 */
#include "ports/PortsCommands.h"

#include "platform/TComboBox.h"
#include "ports/TPortsForm.h"
#include "sheet/SheetOptions.h"
#include "template/TMainForm.h"

namespace PortsCommands {

namespace {

// The clock option's caption as its popup and the Settings menu show it.
QString ClockCaption(const TMainForm& form) {
    for (const SheetOptions::TOptionControls& option : SheetOptions::Controls(form))
        if (option.Box == form.ClockBox)
            return option.Caption;
    return QStringLiteral("Clock Rate");
}

} // namespace

void Install(TMainForm& form) {
    form.OnSerialPorts = [&form](TComponent*) { ShowPorts(form); };
}

void ShowPorts(TMainForm& form) {
    auto* window = form.findChild<TPortsForm*>(QString(), Qt::FindDirectChildrenOnly);
    // A new window reads the ports in its own constructor, so only one found again needs Refresh.
    if (window)
        window->Refresh();
    else
        window = new TPortsForm(&form, form.ClockBox, ClockCaption(form));
    window->Show();
    window->activateWindow();
}

} // namespace PortsCommands
