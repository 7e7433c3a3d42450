#pragma once

#include "platform/TJPEGImage.h"

#include <functional>
#include <memory>

// Holds the graphic of a picture control and reports every change of it.
class TPicture {
public:
    int Width() const { return m_graphic ? m_graphic->Width() : 0; }
    int Height() const { return m_graphic ? m_graphic->Height() : 0; }
    const TJPEGImage* Graphic() const { return m_graphic.get(); }

    // Decodes a JPEG stream; on an error the picture keeps its old graphic.
    void LoadFromJpeg(const QByteArray& stream);
    void Assign(const TPicture& source);

    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent) { m_transparent = transparent; }

    std::function<void()> OnChange;

private:
    void Changed();

    std::shared_ptr<const TJPEGImage> m_graphic;
    bool m_transparent = false;
};
