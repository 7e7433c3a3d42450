#include "platform/PlatformChoice.h"
#include "platform/TApplication.h"
#include "template/TMainForm.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool DisplayAvailable() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char** argv) {
    if (!DisplayAvailable()) {
        std::fputs("Settings: no display found; start it from a desktop session, or under a virtual display "
                   "with: xvfb-run -a Settings\n",
                   stderr);
        return 1;
    }
    PlatformChoice::ApplyPlatformChoice();
    TApplication app(argc, argv);
    try {
        TMainForm mainForm;
        mainForm.ShowMaximized();
        return TApplication::exec();
    } catch (const std::exception& error) {
        app.ShowException(error);
        return 1;
    }
}
