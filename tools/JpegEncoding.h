#pragma once

#include <QImage>

#include <vector>

namespace BoardPhoto {

struct TEncoding {
    double Grain = 0;
    int Quality = 0;
    std::vector<unsigned char> Stream;
};

// The photograph with a camera's grain added, as a JPEG stream whose size comes closest to the size the
// photograph has always had. The quality alone moves the size in steps of some hundreds of bytes, so the
// strength of the grain, which hardly changes the look, is searched as well.
TEncoding EncodeNearTargetSize(const QImage& photo);

} // namespace BoardPhoto
