// Feeds arbitrary bytes to the form description reader, with every class of
// the main window's description registered, into a fresh form each time: it
// either builds the objects or raises EFormError, and never crashes, hangs or
// leaks. The root object of a description must be of class TForm here.
#include "FuzzApplication.h"

#include "platform/TForm.h"
#include "platform/TFormReader.h"
#include "platform/TJPEGImage.h"
#include "template/FormClasses.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    StartFuzzApplication(argc, argv);
    RegisterFormClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray description(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Every handler name the description asks for exists and does nothing.
    const auto handlers = [](const QString&) -> TNotifyEvent { return [](TComponent*) {}; };
    TForm form(nullptr);
    try {
        TFormReader::Read(description, form, handlers);
    } catch (const EFormError&) {
    } catch (const EInvalidGraphic&) {
    }
    return 0;
}
