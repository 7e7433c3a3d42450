#include "platform/TJPEGImage.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr int MaxSide = 16384;

// libjpeg reports fatal errors by calling error_exit, which by default ends
// the process. This one jumps back to the call that started the work, so the
// error becomes an exception there. Only plain C objects live between the
// setjmp and the jump.
struct JumpingErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JumpOnError(j_common_ptr info) {
    auto* manager = reinterpret_cast<JumpingErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void IgnoreMessage(j_common_ptr) {}

struct Decoder {
    jpeg_decompress_struct info;
    JumpingErrorManager errors;
};

// Reads the header; false with errors.message set when libjpeg fails.
bool ReadHeader(Decoder& d, const QByteArray& stream) {
    d.info.err = jpeg_std_error(&d.errors.base);
    d.errors.base.error_exit = JumpOnError;
    d.errors.base.output_message = IgnoreMessage;
    jpeg_create_decompress(&d.info);
    if (setjmp(d.errors.jump))
        return false;
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(stream.constData()),
                 static_cast<unsigned long>(stream.size()));
    jpeg_read_header(&d.info, TRUE);
    d.info.out_color_space = JCS_EXT_BGRA; // the memory order of QImage::Format_RGB32
    d.info.scale_num = d.info.scale_denom = 1;
    return true;
}

// Decodes every row into bits; false with errors.message set when libjpeg fails.
bool ReadRows(Decoder& d, unsigned char* bits, qsizetype stride) {
    if (setjmp(d.errors.jump))
        return false;
    jpeg_start_decompress(&d.info);
    // Several rows a call: each call is a trip through the library's stages.
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW rows[16];
        const JDIMENSION count = std::min<JDIMENSION>(16, d.info.output_height - d.info.output_scanline);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = bits + stride * (d.info.output_scanline + i);
        jpeg_read_scanlines(&d.info, rows, count);
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

EInvalidGraphic DecodeError(const char* detail) {
    return EInvalidGraphic(
        QStringLiteral("The picture cannot be shown: %1.").arg(QString::fromUtf8(detail)).toStdString());
}

QImage Decode(const QByteArray& stream) {
    Decoder d{};
    if (!ReadHeader(d, stream)) {
        jpeg_destroy_decompress(&d.info);
        throw DecodeError(d.errors.message);
    }
    if (d.info.image_width == 0 || d.info.image_height == 0 || d.info.image_width > MaxSide ||
        d.info.image_height > MaxSide) {
        jpeg_destroy_decompress(&d.info);
        throw DecodeError("its size is out of range");
    }
    QImage image(static_cast<int>(d.info.image_width), static_cast<int>(d.info.image_height),
                 QImage::Format_RGB32);
    if (image.isNull() || !ReadRows(d, image.bits(), image.bytesPerLine())) {
        jpeg_destroy_decompress(&d.info);
        throw DecodeError(image.isNull() ? "not enough memory" : d.errors.message);
    }
    // A stream cut short decodes with only a warning and grey rows: refuse it.
    const long warnings = d.errors.base.num_warnings;
    jpeg_destroy_decompress(&d.info);
    if (warnings > 0)
        throw DecodeError("the data is truncated or corrupt");
    return image;
}

} // namespace

TJPEGImage::TJPEGImage(const QByteArray& stream) : m_stream(stream), m_image(Decode(stream)) {}

QImage TJPEGImage::Scaled(const QSize& size) const {
    QImage scaled(size, QImage::Format_RGB32);
    if (!scaled.isNull())
        DrawStretched(scaled, scaled.rect(), scaled.rect());
    return scaled;
}

void TJPEGImage::DrawStretched(QImage& target, const QRect& place, const QRect& clip) const {
    const QRect visible = place & clip & target.rect();
    if (visible.isEmpty() || m_image.isNull())
        return;
    const qint64 pw = m_image.width(), ph = m_image.height();
    const qint64 w = place.width(), h = place.height();
    // The source pixel under the centre of the target pixel; the columns are
    // the same on every row, so they are worked out once.
    std::vector<int> columns(static_cast<std::size_t>(visible.width()));
    for (int x = visible.left(); x <= visible.right(); ++x) {
        const qint64 tx = x - place.left();
        columns[static_cast<std::size_t>(x - visible.left())] =
            static_cast<int>(((2 * tx + 1) * pw) / (2 * w));
    }
    const std::size_t rowBytes = std::size_t(visible.width()) * sizeof(QRgb);
    uchar* const bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    int previousRow = -1;
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        const qint64 ty = y - place.top();
        const int sy = static_cast<int>(((2 * ty + 1) * ph) / (2 * h));
        auto* row = reinterpret_cast<QRgb*>(bits + y * stride) + visible.left();
        if (sy == previousRow) {
            // Enlarged: this row repeats the one above.
            std::memcpy(row, reinterpret_cast<const QRgb*>(bits + (y - 1) * stride) + visible.left(),
                        rowBytes);
            continue;
        }
        previousRow = sy;
        const auto* source = reinterpret_cast<const QRgb*>(m_image.constScanLine(sy));
        // Mostly a load and a store a pixel: unrolled, little goes on counting.
#pragma GCC unroll 8
        for (std::size_t i = 0; i < columns.size(); ++i)
            row[i] = source[columns[i]];
    }
}
