// Feeds arbitrary bytes to the JPEG picture and draws what it decodes at the
// board image's size: it either decodes or raises EInvalidGraphic, and never
// crashes, hangs or leaks.
#include "platform/TJPEGImage.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const TJPEGImage picture(
            QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
        const QImage& scaled = picture.Scaled(QSize(600, 542));
        if (scaled.size() != QSize(600, 542))
            __builtin_trap();
    } catch (const EInvalidGraphic&) {
    }
    return 0;
}
