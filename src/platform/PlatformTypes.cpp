#include "platform/PlatformTypes.h"

#include <QApplication>
#include <QPalette>

QRgb ColorToRgb(TColor color) {
    if (color < 0) {
        const QPalette palette = QApplication::palette();
        switch (color & 0xFF) {
        case 0x08: // window text
            return palette.color(QPalette::WindowText).rgb();
        case 0x05: // window
            return palette.color(QPalette::Base).rgb();
        default: // button face and the other system colours of panels
            return palette.color(QPalette::Window).rgb();
        }
    }
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}
