/*
 * Triggers the ports item in the main form's first menu, then finds the resulting window among the
 * form's descendants.
 */
#include "PortsWindowOpening.h"

#include "platform/TMenuItem.h"
#include "ports/TPortsForm.h"
#include "template/TMainForm.h"

#include <QTest>
#include <gtest/gtest.h>

namespace PortsWindowOpening {

TPortsForm* FromTheFileMenu(TMainForm& form) {
    // The caption must match exactly, ampersand and dots included; otherwise nothing is triggered.
    for (TMenuItem* item : form.MainMenu1->Items().front()->Items())
        if (item->Caption() == QLatin1String("Serial P&orts..."))
            item->Action()->trigger();
    auto* window = form.findChild<TPortsForm*>();
    EXPECT_TRUE(window && QTest::qWaitForWindowExposed(window));
    return window;
}

} // namespace PortsWindowOpening
