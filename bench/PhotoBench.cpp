// The board photograph as the program gets it on the screen: decoded once and
// stretched to the board image's 600 x 542 pixels, straight onto the surface
// that the board image paints on (which lives as long as the control, not
// the picture). Beside it, the floor: the plain libjpeg-turbo decode of the
// same stream into a buffer.
#include "platform/TJPEGImage.h"

#include <QFile>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace {

QByteArray BoardPhotograph() {
    QFile file(QStringLiteral(":/template/board.jpg"));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void PhotographDecodeAndStretch(benchmark::State& state) {
    const QByteArray stream = BoardPhotograph();
    QImage surface(600, 542, QImage::Format_RGB32);
    for (auto _ : state) {
        const TJPEGImage picture(stream);
        picture.DrawStretched(surface, surface.rect(), surface.rect());
        benchmark::DoNotOptimize(surface.constBits());
    }
}
BENCHMARK(PhotographDecodeAndStretch);

void LibjpegDecode(benchmark::State& state) {
    const QByteArray stream = BoardPhotograph();
    for (auto _ : state) {
        jpeg_decompress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(stream.constData()),
                     static_cast<unsigned long>(stream.size()));
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        const std::size_t stride = std::size_t(info.output_width) * info.output_components;
        std::vector<unsigned char> pixels(stride * info.output_height);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels.data() + stride * info.output_scanline;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(LibjpegDecode);

} // namespace
