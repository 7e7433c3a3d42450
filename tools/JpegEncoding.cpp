/*
 * Encodes an image as a JPEG held in memory and searches grain strength and quality for the stream
 * closest to a fixed byte count. Each grain strength is applied to a fresh copy of the photo, and
 * that copy is then compressed at every quality tried. The noise generator has a fixed seed, so
 * the grain pattern does not vary between runs.
 */
#include "JpegEncoding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

#include <jpeglib.h>

namespace BoardPhoto {
namespace {

constexpr int JpegDotsPerInch = 150;
constexpr long TargetJpegSize = 27891;

// A camera's sensor adds a little grain, mostly in brightness.
void AddSensorNoise(QImage& image, double strength) {
    // Seeded anew on each call, so all strengths scale the same random sequence.
    std::mt19937 random(1186);
    const auto uniform = [&random] { return double(random()) / double(std::mt19937::max()); };
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            // Three draws sum to 0 to 3, so at strength 4.0 the grain spans -6 to 6. It is shared
            // by the three channels, which shifts brightness rather than hue.
            const double grain = (uniform() + uniform() + uniform() - 1.5) * strength;
            for (int c = 0; c < 3; ++c) {
                const double tint = (uniform() - 0.5) * 2.0;
                // Needs packed 3-byte pixels. Clamping comes before the narrowing, or 258 would
                // wrap to 2.
                row[x * 3 + c] = uchar(std::clamp(std::lround(row[x * 3 + c] + grain + tint), 0L, 255L));
            }
        }
    }
}

std::vector<unsigned char> EncodeJpeg(const QImage& rgb, int quality) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer the library allocates the output itself, and the caller must free it.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so it is set first; quality and density follow
    // because this call would reset them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.density_unit = 1;
    cinfo.X_density = JpegDotsPerInch;
    cinfo.Y_density = JpegDotsPerInch;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Frees the library's buffer after the returned vector has copied it, even if that copy
    // throws.
    const std::unique_ptr<unsigned char, decltype(&std::free)> owned(buffer, &std::free);
    return {buffer, buffer + size};
}

} // namespace

TEncoding EncodeNearTargetSize(const QImage& photo) {
    constexpr double GrainSteps[] = {4.0, 4.25, 4.5, 4.75, 5.0, 5.25, 5.5, 5.75, 6.0};
    TEncoding best;
    long bestDistance = -1;
    for (double grain : GrainSteps) {
        QImage grainy = photo.copy();
        AddSensorNoise(grainy, grain);
        for (int quality = 60; quality <= 100; ++quality) {
            std::vector<unsigned char> stream = EncodeJpeg(grainy, quality);
            const long distance = std::abs(long(stream.size()) - TargetJpegSize);
            // A negative distance means nothing is stored yet. The strict comparison lets the
            // earlier candidate win a tie, so lower grain and then lower quality are preferred.
            if (bestDistance < 0 || distance < bestDistance) {
                best = {grain, quality, std::move(stream)};
                bestDistance = distance;
            }
        }
    }
    return best;
}

} // namespace BoardPhoto
