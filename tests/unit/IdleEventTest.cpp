// The application's idle event waits for the main window's first paint. That
// paint comes with the window's expose, also when opaque controls cover every
// part of the window that the form would paint itself. The main window is the
// first form of the process, so this suite has a process of its own.
#include "SupporterTestSupport.h"

#include "platform/TApplication.h"
#include "platform/TCustomControl.h"
#include "platform/TForm.h"

#include <gtest/gtest.h>

namespace {

TEST(IdleEvent, ComesAfterTheMainWindowsFirstPaintAlsoWhenControlsCoverItsClientArea) {
    TForm mainForm(nullptr);
    mainForm.resize(300, 200);
    auto* cover = new TCustomControl(&mainForm, mainForm.ClientArea());
    cover->setGeometry(-10, -10, 400, 300);
    int runs = 0;
    TApplication* app = TApplication::Instance();
    app->SetOnIdle([&](TApplication*, bool&) { ++runs; });

    EXPECT_FALSE(RunLoopUntil([&] { return runs > 0; }, 300)) << "idle before the main window was shown";
    mainForm.show();
    EXPECT_TRUE(RunLoopUntil([&] { return runs > 0; })) << "no idle after the main window was shown";
    app->SetOnIdle(nullptr);
}

} // namespace
