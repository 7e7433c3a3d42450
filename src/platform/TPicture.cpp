/*
 * Swaps the shared, read-only graphic and then calls OnChange, if set, even for an equal graphic.
 */
#include "platform/TPicture.h"

void TPicture::LoadFromJpeg(const QByteArray& stream) {
    m_graphic = std::make_shared<const TJPEGImage>(stream);
    Changed();
}

void TPicture::Assign(const TPicture& source) {
    m_graphic = source.m_graphic;
    Changed();
}

void TPicture::Changed() {
    if (OnChange)
        OnChange();
}
