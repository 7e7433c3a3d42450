// Feeds arbitrary bytes to the rich-text reader: it either fills the document
// or raises ERtfError, and never crashes, hangs or leaks.
#include "FuzzApplication.h"

#include "platform/ERtfError.h"
#include "platform/RtfReader.h"

#include <QTextDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    StartFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QTextDocument document;
    try {
        ReadRtf(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), document);
    } catch (const ERtfError&) {
    }
    return 0;
}
