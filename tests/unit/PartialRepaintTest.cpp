#include "ProgramOnScreen.h"
#include "SetupCtrls/TBoardImage.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// A ring's change of look repaints only its own few pixels of the board
// image; that part must show exactly what a full paint shows there.

namespace {

struct TPartCase {
    const char* name;
    bool stretch;
    bool center;
    QRect part;
};

class PartialRepaintTest : public ::testing::TestWithParam<TPartCase> {
protected:
    void SetUp() override {
        QFile photograph(QStringLiteral(":/template/board.jpg"));
        ASSERT_TRUE(photograph.open(QIODevice::ReadOnly));
        parent = std::make_unique<QWidget>();
        parent->resize(800, 700);
        board = new TBoardImage(nullptr);
        board->setParent(parent.get());
        board->SetCenterOnForm(false);
        board->SetAutoSize(false);
        board->resize(500, 400);
        board->SetPictureStream(photograph.readAll());
        board->SetStretch(GetParam().stretch);
        board->SetCenter(GetParam().center);
    }

    std::unique_ptr<QWidget> parent;
    TBoardImage* board = nullptr;
};

TEST_P(PartialRepaintTest, ShowsThePixelsOfAFullPaintInsideThePartAndNothingElse) {
    const QImage full = board->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb untouched = qRgb(255, 0, 255);
    QImage partial(board->size(), QImage::Format_RGB32);
    partial.fill(untouched);

    // render() puts the top left of the part at the offset given.
    board->render(&partial, GetParam().part.topLeft(), QRegion(GetParam().part));

    for (int y = 0; y < partial.height(); ++y)
        for (int x = 0; x < partial.width(); ++x) {
            const QRgb expected = GetParam().part.contains(x, y) ? full.pixel(x, y) : untouched;
            ASSERT_EQ(partial.pixel(x, y), expected) << "at " << x << ", " << y;
        }
}

// Centred, the photograph of 375 x 339 lies at 62, 30 on the 500 x 400 board.
const TPartCase PartCases[] = {
    {"StretchedRing", true, false, ProgramOnScreen::RingBounds(QStringLiteral("ClockHighlight"))},
    {"StretchedCorner", true, false, QRect(0, 0, 9, 7)},
    {"CentredInside", false, true, QRect(201, 117, 14, 22)},
    {"CentredAcrossTheEdge", false, true, QRect(50, 20, 30, 25)},
    {"CentredBackgroundOnly", false, true, QRect(440, 372, 40, 20)},
    {"TopLeftAcrossTheEdge", false, false, QRect(360, 330, 30, 20)},
};

INSTANTIATE_TEST_SUITE_P(Parts, PartialRepaintTest, ::testing::ValuesIn(PartCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
