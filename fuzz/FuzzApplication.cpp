#include "FuzzApplication.h"

#include "platform/TApplication.h"

#include <QtGlobal>

void StartFuzzApplication(int* argc, char*** argv) {
    static TApplication* application = nullptr;
    if (application)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's warnings about odd values would drown libFuzzer's own report.
    qputenv("QT_LOGGING_RULES", "*.warning=false");
    application = new TApplication(*argc, *argv);
}
