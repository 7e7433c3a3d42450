#include "FileSizeLimit.h"
#include "NoFonts.h"
#include "PdfFile.h"
#include "ProgramRun.h"
#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TPopupForm.h"
#include "SetupCtrls/TTwoJumper.h"
#include "SmallFileSystem.h"
#include "WriteFailure.h"
#include "settings/CardOptions.h"
#include "sheet/SheetFile.h"
#include "sheet/TSettingsSheet.h"
#include "sheet/TSheetLayout.h"
#include "template/TMainForm.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

const QStringList Captions = {QStringLiteral("Communication Protocol"), QStringLiteral("Output Termination"),
                              QStringLiteral("Input Termination"), QStringLiteral("Clock Rate")};

struct TRun {
    int ExitCode = -1;
    QString Errors;
    QByteArray Output;
};

// How the program is started beyond its arguments: the sheet's program
// unless a test names another.
struct TLaunch : TProgramLaunch {
    TLaunch() { Program = QStringLiteral(SETTINGS_BINARY); }
};

// The program as launch says, with no display of any kind and no runtime
// folder, as under cron, ssh or sudo. It speaks the test's language, so that
// the system's reasons can be compared with the system's own words here.
TRun RunProgram(TLaunch launch) {
    launch.Unset += ProgramRun::DisplayAndRuntimeFolder;
    const TProgramEnd end = ProgramRun::Run(launch);
    if (end.Status != QProcess::NormalExit)
        throw std::runtime_error("the program did not end by itself");
    return {end.ExitCode, QString::fromLocal8Bit(end.Errors), end.Output};
}

TRun RunProgram(const QStringList& arguments) {
    TLaunch launch;
    launch.Arguments = arguments;
    return RunProgram(launch);
}

// Whether each pixel of picture shows as the middle of its square of
// factor x factor pixels at place on the page, but where something drawn
// over the picture covers that middle.
::testing::AssertionResult ShowsEnlarged(const QImage& page, const QRect& place, const QImage& picture,
                                         int factor, const QList<QRect>& covered = {}) {
    if (place.size() != picture.size() * factor)
        return ::testing::AssertionFailure() << "the place does not fit the picture";
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QPoint on = place.topLeft() + QPoint(x, y) * factor + QPoint(factor / 2, factor / 2);
            if (std::any_of(covered.begin(), covered.end(),
                            [&](const QRect& rect) { return rect.contains(on); }))
                continue;
            if ((page.pixel(on) & 0xFFFFFF) != (picture.pixel(x, y) & 0xFFFFFF))
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " shows as " << std::hex << page.pixel(on)
                       << " instead of " << picture.pixel(x, y);
        }
    return ::testing::AssertionSuccess();
}

// Whether picture shows stretched over place on the page, where the viewer
// may smooth between its pixels: the middle of each pixel's square, but
// where something drawn over the picture covers it, shows the pixel's colour
// within what smoothing changes, on average and at the worst.
::testing::AssertionResult ShowsStretched(const QImage& page, const QRect& place, const QImage& picture,
                                          const QList<QRect>& covered = {}) {
    if (place.width() % picture.width() != 0 ||
        place.width() / picture.width() * picture.height() != place.height())
        return ::testing::AssertionFailure() << "the place is not the picture enlarged by a whole factor";
    const int factor = place.width() / picture.width();
    double total = 0;
    int count = 0;
    int worst = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QPoint on = place.topLeft() + QPoint(x, y) * factor + QPoint(factor / 2, factor / 2);
            if (std::any_of(covered.begin(), covered.end(),
                            [&](const QRect& rect) { return rect.contains(on); }))
                continue;
            const QRgb shown = page.pixel(on);
            const QRgb own = picture.pixel(x, y);
            const int difference =
                std::max({std::abs(qRed(shown) - qRed(own)), std::abs(qGreen(shown) - qGreen(own)),
                          std::abs(qBlue(shown) - qBlue(own))});
            total += difference;
            worst = std::max(worst, difference);
            ++count;
        }
    if (total / std::max(1, count) > 4 || worst > 96)
        return ::testing::AssertionFailure() << "the picture shows otherwise: a mean difference of "
                                             << total / std::max(1, count) << ", at the worst " << worst;
    return ::testing::AssertionSuccess();
}

struct TSheetCase {
    const char* Name;
    QStringList Settings;
    QStringList Values; // in the order of Captions
};

std::ostream& operator<<(std::ostream& out, const TSheetCase& c) {
    return out << c.Name;
}

class SheetFromCommandLine : public ::testing::TestWithParam<TSheetCase> {
protected:
    QStringList Arguments(const QString& path) const {
        QStringList arguments{QStringLiteral("--sheet"), path};
        for (const QString& setting : GetParam().Settings)
            arguments << QStringLiteral("--set") << setting;
        return arguments;
    }

    QTemporaryDir folder;
};

TEST_P(SheetFromCommandLine, WritesOnePageWithEveryOptionAndItsValue) {
    const QString path = folder.filePath(QStringLiteral("card.pdf"));
    const TRun run = RunProgram(Arguments(path));
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    EXPECT_EQ(run.Errors, QString());
    EXPECT_EQ(PdfFile::Pages(path), 1);
    const QString text = PdfFile::Text(path);
    EXPECT_TRUE(text.contains(QStringLiteral("PCI-VRX2T Series Settings"))) << text.toStdString();
    for (qsizetype i = 0; i < Captions.size(); ++i) {
        // The caption, then the value in the next column.
        const QRegularExpression row(QRegularExpression::escape(Captions[i]) + QStringLiteral("\\s+") +
                                         QRegularExpression::escape(GetParam().Values[i]) +
                                         QStringLiteral("(\\s\\s|$)"),
                                     QRegularExpression::MultilineOption);
        EXPECT_TRUE(row.match(text).hasMatch())
            << Captions[i].toStdString() << " should read " << GetParam().Values[i].toStdString() << " in\n"
            << text.toStdString();
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("card.pdf")});
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SheetFromCommandLine,
    ::testing::Values(TSheetCase{"NothingSet", {}, {"RS-485", "Termination on", "Termination on", "1X"}},
                      TSheetCase{"Rs422",
                                 {"Communication Protocol=RS-422"},
                                 {"RS-422", "Termination on", "Termination on", "1X"}},
                      TSheetCase{"AnyCase",
                                 {"clock RATE=4x", "output termination=TERMINATION OFF"},
                                 {"RS-485", "Termination off", "Termination on", "4X"}},
                      TSheetCase{"AllFour",
                                 {"Input Termination=Termination off", "Communication Protocol=RS-422",
                                  "Clock Rate=4X", "Output Termination=Termination off"},
                                 {"RS-422", "Termination off", "Termination off", "4X"}},
                      TSheetCase{"OneValueTwice",
                                 {"Clock Rate=4X", "clock rate=4x"},
                                 {"RS-485", "Termination on", "Termination on", "4X"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The sheet that the command line writes for these settings, built here in
// the same way, and where its parts went on the page, in device pixels of
// the page at the sheet's resolution.
struct TSheetHere {
    TSheetHere(const QStringList& settings) {
        for (const QString& setting : settings)
            EXPECT_EQ(CardOptions::Choose(form, setting.section(u'=', 0, 0), setting.section(u'=', 1)),
                      QString());
        sheet = TSettingsSheet::FromForm(form);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(SheetFile::Resolution);
        writer.setPageLayout(TSheetLayout::PageLayout());
        QPainter painter(&writer);
        places = sheet.Paint(painter, writer);
        painter.end();
        page = writer.pageLayout();
        // The places start at the printable area's corner; the page at the paper's.
        const QPoint origin = page.paintRectPixels(SheetFile::Resolution).topLeft();
        places.Board.translate(origin);
        for (TSheetRing& ring : places.Rings)
            ring.Bounds.translate(origin);
        for (QRect& callout : places.Callouts)
            callout.translate(origin);
        for (QList<QRect>& jumpers : places.Jumpers)
            for (QRect& jumper : jumpers)
                jumper.translate(origin);
    }

    TSheetLayout Layout() const {
        return TSheetLayout(page.paintRectPixels(SheetFile::Resolution).size(), SheetFile::Resolution,
                            sheet.Board().size());
    }

    TMainForm form;
    TSettingsSheet sheet = TSettingsSheet::FromForm(form);
    TSettingsSheet::TPlaces places;
    QPageLayout page;
};

// A rectangle on the page in device pixels, in points as poppler gives them.
QRectF InPoints(const QRect& pixels) {
    const double scale = 72.0 / SheetFile::Resolution;
    return QRectF(pixels.x() * scale, pixels.y() * scale, pixels.width() * scale, pixels.height() * scale);
}

double Distance(const QPointF& point, const QRectF& rect) {
    const double dx = std::max({rect.left() - point.x(), 0.0, point.x() - rect.right()});
    const double dy = std::max({rect.top() - point.y(), 0.0, point.y() - rect.bottom()});
    return std::hypot(dx, dy);
}

// The page as the program draws it, against the same sheet built here: the
// photograph stands where the layout puts it, and the protocol jumpers are
// the popup's rasters, enlarged.
TEST(SheetPage, ShowsThePhotographAndThePopupsJumperDrawingsWhereTheLayoutPutsThem) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("card.pdf"));
    const TRun run = RunProgram({QStringLiteral("--sheet"), path, QStringLiteral("--set"),
                                 QStringLiteral("Communication Protocol=RS-422")});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    const QImage page = PdfFile::Rendered(path, SheetFile::Resolution, folder.path());

    TSheetHere here({QStringLiteral("Communication Protocol=RS-422")});
    const TSettingsSheet::TPlaces& places = here.places;
    ASSERT_EQ(page.size(), here.page.fullRectPixels(SheetFile::Resolution).size());
    const TSheetLayout layout = here.Layout();
    ASSERT_GE(layout.BoardScale(), 2) << "the photograph is enlarged by a whole factor";
    // Only the numbers' discs and the rings' outlines lie over the photograph.
    QList<QRect> covered;
    const int pen = layout.Millimetres(0.3);
    for (const QRect& callout : places.Callouts)
        covered << callout.adjusted(-pen, -pen, pen, pen);
    for (const TSheetRing& ring : places.Rings)
        covered << ring.Bounds.adjusted(-pen, -pen, pen, pen);
    EXPECT_TRUE(ShowsStretched(page, places.Board, here.sheet.Board(), covered));
    // White paper around it.
    const QRect around = places.Board.adjusted(-3, -3, 3, 3);
    for (const QPoint corner :
         {around.topLeft(), around.topRight(), around.bottomLeft(), around.bottomRight()})
        EXPECT_EQ(page.pixel(corner) & 0xFFFFFF, 0xFFFFFFu);

    // The popup draws the jumpers it shows; the sheet shows the same.
    TMainForm& form = here.form;
    auto* highlight =
        dynamic_cast<TBoardHighlight*>(form.FindComponent(QStringLiteral("ProtocolHighlight1")));
    highlight->ShowPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(highlight->Popup()));
    highlight->Popup()->repaint();
    ASSERT_EQ(places.Jumpers.size(), 4u);
    ASSERT_EQ(places.Jumpers[0].size(), 2);
    EXPECT_TRUE(
        ShowsEnlarged(page, places.Jumpers[0][0], form._422Jumper->Rasters().Output(), layout.JumperScale()));
    EXPECT_TRUE(
        ShowsEnlarged(page, places.Jumpers[0][1], form._485Jumper->Rasters().Output(), layout.JumperScale()));
    highlight->Popup()->close();
}

// The photograph goes into the file once, at its own pixels and lossless:
// as fine as it is, and no larger.
TEST(SheetPage, EmbedsThePhotographOnceAtItsOwnPixelsLossless) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("card.pdf"));
    ASSERT_EQ(RunProgram({QStringLiteral("--sheet"), path}).ExitCode, 0);
    const TSheetHere here({});
    const QList<PdfFile::TImage> images = PdfFile::Images(path);
    const auto photograph = std::find_if(images.begin(), images.end(), [&](const PdfFile::TImage& image) {
        return image.Size.width() >= here.sheet.Board().width();
    });
    ASSERT_NE(photograph, images.end());
    EXPECT_EQ(photograph->Size, here.sheet.Board().size());
    EXPECT_EQ(photograph->Encoding, QStringLiteral("image")) << "not Flate";
    EXPECT_EQ(std::count_if(images.begin(), images.end(),
                            [&](const PdfFile::TImage& image) { return image.Size == photograph->Size; }),
              1);
}

// The marks that the sheet draws over and beside the photograph, as a
// 300 dpi print shows them: the rings' outlines, the numbers' discs on the
// photograph and the jumper drawings of the table.
class TPrintedMarks {
public:
    static constexpr int Dpi = 300;

    explicit TPrintedMarks(const TSheetHere& here) {
        for (const TSheetRing& ring : here.places.Rings)
            m_rings << AtPrintDpi(ring.Bounds);
        for (const QRect& callout : here.places.Callouts)
            m_discs << AtPrintDpi(callout);
        for (const QList<QRect>& jumpers : here.places.Jumpers)
            for (const QRect& jumper : jumpers)
                m_jumpers << AtPrintDpi(jumper);
        for (const QList<QRect>* marks : {&m_rings, &m_discs})
            for (const QRect& mark : *marks)
                m_bounds |= mark.adjusted(-Band - 1, -Band - 1, Band + 1, Band + 1);
        for (const QRect& jumper : m_jumpers)
            m_bounds |= jumper;
    }

    // The page cut to the marks' bounds, white where no mark lies.
    QImage Cut(const QImage& page) const {
        QImage marks(m_bounds.size(), QImage::Format_Grayscale8);
        marks.fill(Qt::white);
        for (int y = 0; y < marks.height(); ++y)
            for (int x = 0; x < marks.width(); ++x)
                if (const QPoint onPage = m_bounds.topLeft() + QPoint(x, y); Kind(onPage) != None)
                    marks.setPixel(x, y, page.pixel(onPage));
        return marks;
    }

    // The share of the rings' and of the other marks' pixels that differ
    // between the cuts by more than smoothing does.
    struct TDifference {
        double Rings = 1;
        double Others = 1;
    };
    TDifference Compare(const QImage& cut, const QImage& reference) const {
        if (cut.size() != reference.size() || cut.size() != m_bounds.size())
            return {};
        int counted[2] = {0, 0};
        int differing[2] = {0, 0};
        for (int y = 0; y < cut.height(); ++y)
            for (int x = 0; x < cut.width(); ++x) {
                const TKind kind = Kind(m_bounds.topLeft() + QPoint(x, y));
                if (kind == None)
                    continue;
                ++counted[kind - 1];
                if (std::abs(qGray(cut.pixel(x, y)) - qGray(reference.pixel(x, y))) > Tolerance)
                    ++differing[kind - 1];
            }
        return {double(differing[0]) / std::max(1, counted[0]),
                double(differing[1]) / std::max(1, counted[1])};
    }

private:
    enum TKind { None, Ring, Other };
    // Around a ring's outline and outside a disc's edge, in pixels: half the
    // outline's pen and a little of rounding.
    static constexpr double Band = 2;
    // The grey levels that one renderer's smoothing may differ by from another's.
    static constexpr int Tolerance = 64;

    static QRect AtPrintDpi(const QRect& pixels) {
        const double scale = double(Dpi) / SheetFile::Resolution;
        return QRectF(pixels.x() * scale, pixels.y() * scale, pixels.width() * scale, pixels.height() * scale)
            .toAlignedRect();
    }

    // How far the pixel's middle lies outside the ellipse that bounds
    // outlines, in pixels along its nearer axis; less than 0 inside.
    static double Distance(const QRect& bounds, const QPoint& pixel) {
        const QPointF middle = QPointF(pixel) + QPointF(0.5, 0.5);
        const double a = bounds.width() / 2.0;
        const double b = bounds.height() / 2.0;
        const QPointF centre = QRectF(bounds).center();
        const double r = std::hypot((middle.x() - centre.x()) / a, (middle.y() - centre.y()) / b);
        return (r - 1) * std::min(a, b);
    }

    TKind Kind(const QPoint& pixel) const {
        for (const QRect& jumper : m_jumpers)
            if (jumper.contains(pixel))
                return Other;
        for (const QRect& disc : m_discs)
            if (Distance(disc, pixel) <= Band)
                return Other;
        for (const QRect& ring : m_rings)
            if (std::abs(Distance(ring, pixel)) <= Band)
                return Ring;
        return None;
    }

    QList<QRect> m_rings;
    QList<QRect> m_discs;
    QList<QRect> m_jumpers;
    QRect m_bounds;
};

// Rings, outlines, numbers and jumper drawings print as they always have:
// a 300 dpi print of the sheet with every option at its first item, cut to
// its marks, against the reference print of them that the tests keep.
TEST(SheetPage, ThePrintedMarksMatchTheirReferenceAt300Dpi) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("card.pdf"));
    ASSERT_EQ(RunProgram({QStringLiteral("--sheet"), path}).ExitCode, 0);
    const TSheetHere here({});
    const TPrintedMarks marks(here);
    const QImage cut = marks.Cut(PdfFile::Rendered(path, TPrintedMarks::Dpi, folder.path()));
    const QImage reference(QStringLiteral(SETTINGS_SOURCE_DIR "/tests/support/sheet-marks-300dpi.png"));
    ASSERT_EQ(reference.size(), cut.size()) << "the marks moved";
    const TPrintedMarks::TDifference difference = marks.Compare(cut, reference);
    EXPECT_LT(difference.Rings, 0.02) << "the rings' outlines print otherwise";
    EXPECT_LT(difference.Others, 0.005) << "the numbers or the jumper drawings print otherwise";
}

// On paper the rings must stand out of the photograph, in colour and in
// black and white: a dark outline around each, and the lit ring inside it.
TEST(SheetPage, EveryRingStandsOutOfThePhotograph) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("card.pdf"));
    ASSERT_EQ(RunProgram({QStringLiteral("--sheet"), path}).ExitCode, 0);
    const QImage page = PdfFile::Rendered(path, SheetFile::Resolution, folder.path());
    const TSheetHere here({});
    // The outline covers the ring's outer pixels; its first two columns of
    // photograph pixels show the lit ring, at its brightest where a viewer
    // smooths the photograph's pixels into the outline's.
    const int scale = here.Layout().BoardScale();
    const int outside = here.Layout().Millimetres(0.5);
    ASSERT_EQ(here.places.Rings.size(), 5u);
    for (const TSheetRing& ring : here.places.Rings) {
        const QPoint middleLeft(ring.Bounds.left(), ring.Bounds.center().y());
        EXPECT_LT(qGray(page.pixel(middleLeft)), 40)
            << "no dark outline at " << middleLeft.x() << "," << middleLeft.y();
        QRgb lit = 0;
        for (int x = 1; x < 2 * scale; ++x)
            if (const QRgb pixel = page.pixel(middleLeft + QPoint(x, 0)); qGray(pixel) > qGray(lit))
                lit = pixel;
        const QRgb board = page.pixel(middleLeft - QPoint(outside, 0));
        EXPECT_TRUE(qRed(lit) > 150 && qGreen(lit) > 150 && qBlue(lit) < 80)
            << "not lit yellow: " << std::hex << lit;
        EXPECT_GT(qGray(lit), qGray(board) + 25) << "the lit ring is not lighter than the board beside it";
    }
}

// Each number on the photograph stands beside its own ring, nearer to it
// than to any other option's ring and over none, and each row of the table
// starts with its number: a reader finds "3" in both at a glance.
TEST(SheetPage, EachNumberStandsBesideItsOwnRingAndStartsItsRow) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("card.pdf"));
    ASSERT_EQ(RunProgram({QStringLiteral("--sheet"), path}).ExitCode, 0);
    const QList<PdfFile::TWord> words = PdfFile::Words(path);
    const TSheetHere here({});
    const QRectF board = InPoints(here.places.Board);

    QList<PdfFile::TWord> onBoard;
    for (const PdfFile::TWord& word : words)
        if (board.contains(word.Box.center()))
            onBoard << word;
    ASSERT_EQ(onBoard.size(), qsizetype(here.places.Rings.size())) << "one number per ring on the photograph";
    for (const TSheetRing& ring : here.places.Rings) {
        const QRectF own = InPoints(ring.Bounds);
        const auto number = std::find_if(onBoard.begin(), onBoard.end(), [&](const PdfFile::TWord& word) {
            if (word.Text != QString::number(ring.Number))
                return false;
            for (const TSheetRing& other : here.places.Rings)
                if (other.Number != ring.Number &&
                    Distance(word.Box.center(), InPoints(other.Bounds)) <= Distance(word.Box.center(), own))
                    return false;
            return true;
        });
        ASSERT_NE(number, onBoard.end()) << "no " << ring.Number << " nearest to its ring";
        EXPECT_LT(Distance(number->Box.center(), own), 20) << "the number stands beside its ring, in points";
        for (const TSheetRing& any : here.places.Rings)
            EXPECT_FALSE(number->Box.intersects(InPoints(any.Bounds))) << "a number covers a ring";
    }

    // The table: the first word of each option's line is its number.
    for (qsizetype i = 0; i < Captions.size(); ++i) {
        const QString first = Captions[i].section(u' ', 0, 0);
        const auto caption = std::find_if(words.begin(), words.end(), [&](const PdfFile::TWord& word) {
            return word.Text == first && word.Box.top() > board.bottom();
        });
        ASSERT_NE(caption, words.end()) << first.toStdString();
        const PdfFile::TWord* start = &*caption;
        for (const PdfFile::TWord& word : words)
            if (std::abs(word.Box.center().y() - caption->Box.center().y()) < caption->Box.height() &&
                word.Box.left() < start->Box.left())
                start = &word;
        EXPECT_EQ(start->Text, QString::number(i + 1)) << Captions[i].toStdString();
    }
}

// Qt takes a platform from the command line before its environment; the
// sheet needs none and is written without a display whatever is named.
TEST(SheetPlatform, QtsPlatformOptionDoesNotSendTheSheetToADisplay) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("card.pdf"));
    const TRun run =
        RunProgram({QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--sheet"), path});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    EXPECT_EQ(PdfFile::Pages(path), 1);
}

struct TBadCase {
    const char* Name;
    QStringList Arguments; // after --sheet FILE
    int ExitCode;
    QStringList Told;
};

std::ostream& operator<<(std::ostream& out, const TBadCase& c) {
    return out << c.Name;
}

class BadSetting : public ::testing::TestWithParam<TBadCase> {};

TEST_P(BadSetting, ExitsWithTwoNamesWhatIsValidAndWritesNothing) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("card.pdf"));
    const TRun run = RunProgram(QStringList{QStringLiteral("--sheet"), path} + GetParam().Arguments);
    EXPECT_EQ(run.ExitCode, GetParam().ExitCode);
    for (const QString& told : GetParam().Told)
        EXPECT_TRUE(run.Errors.contains(told)) << "should name " << told.toStdString() << ":\n"
                                               << run.Errors.toStdString();
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Input, BadSetting,
    ::testing::Values(TBadCase{"UnknownOption",
                               {"--set", "Baud Rate=9600"},
                               2,
                               {"Baud Rate",
                                "\"Communication Protocol\", \"Output Termination\", \"Input Termination\", "
                                "\"Clock Rate\""}},
                      TBadCase{"UnknownValue", {"--set", "Clock Rate=8X"}, 2, {"8X", "\"1X\", \"4X\""}},
                      TBadCase{"OneBadAmongGood",
                               {"--set", "Clock Rate=4X", "--set", "Output Termination=Termination maybe"},
                               2,
                               {"\"Termination on\", \"Termination off\""}},
                      TBadCase{"NoEqualsSign", {"--set", "Clock Rate"}, 2, {"OPTION=VALUE"}},
                      TBadCase{"OneOptionTwiceWithTwoValues",
                               {"--set", "Clock Rate=4X", "--set", "Clock Rate=1X"},
                               2,
                               {"\"Clock Rate\" twice", "\"4X\"", "\"1X\""}},
                      TBadCase{"OneOptionTwiceInAnotherCase",
                               {"--set", "Clock Rate=4X", "--set", "clock rate=1x"},
                               2,
                               {"\"clock rate\" twice", "\"4X\"", "\"1x\""}}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TUnwritableCase {
    const char* Name;
    const char* Path; // in a fresh folder that holds a file "notes.txt" and a folder "old"
};

std::ostream& operator<<(std::ostream& out, const TUnwritableCase& c) {
    return out << c.Name;
}

class UnwritablePath : public ::testing::TestWithParam<TUnwritableCase> {};

TEST_P(UnwritablePath, TellsTheFileAndTheReasonAndLeavesNothingBehind) {
    QTemporaryDir folder;
    QFile notes(folder.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("old")));
    const auto contents = [&] {
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden) +
               QDir(folder.filePath(QStringLiteral("old")))
                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    };
    const QStringList before = contents();

    const QString path = folder.filePath(QString::fromLatin1(GetParam().Path));
    const TRun run = RunProgram({QStringLiteral("--sheet"), path});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Errors.contains(u'"' + path + u'"')) << run.Errors.toStdString();
    EXPECT_EQ(contents(), before);
    // The system's reason, in its own language.
    const QString reason = WriteFailureReason(path);
    ASSERT_FALSE(reason.isEmpty());
    EXPECT_TRUE(run.Errors.contains(reason)) << run.Errors.toStdString() << " lacks " << reason.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Paths, UnwritablePath,
                         ::testing::Values(TUnwritableCase{"MissingFolder", "missing/card.pdf"},
                                           TUnwritableCase{"UnderAFile", "notes.txt/card.pdf"},
                                           TUnwritableCase{"AFolder", "old"}),
                         [](const auto& info) { return std::string(info.param.Name); });

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

const QByteArray OldContent = QByteArrayLiteral("previous sheet\n");

// The size of a whole sheet as the program writes it today.
qsizetype WholeSheetSize() {
    static const qsizetype size = [] {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("whole.pdf"));
        if (RunProgram({QStringLiteral("--sheet"), path}).ExitCode != 0)
            throw std::runtime_error("the whole sheet could not be written");
        return QFileInfo(path).size();
    }();
    return size;
}

enum class TFullness { FileSizeLimit, SmallFileSystem };

struct TDiskCase {
    const char* Name;
    TFullness Way;
    double Share; // of the whole sheet that fits, below 1
    bool Existing;
};

std::ostream& operator<<(std::ostream& out, const TDiskCase& c) {
    return out << c.Name;
}

class FullDisk : public ::testing::TestWithParam<TDiskCase> {};

// Whatever the room left, the sheet is whole or not there: exit code 1, one
// line that names the file and the system's reason, the old file byte for
// byte, and nothing else in the folder.
TEST_P(FullDisk, ExitsWithOneAndOneLineAndLeavesTheFolderAsItWas) {
    const TDiskCase& c = GetParam();
    const auto room = qsizetype(c.Share * double(WholeSheetSize()));
    QTemporaryDir folder;
    std::optional<TSmallFileSystem> disk;
    TLaunch launch;
    int expected = EFBIG;
    if (c.Way == TFullness::SmallFileSystem) {
        disk.emplace(folder.path(), std::max(4, int(room / 4096) * 4));
        if (!disk->Mounted())
            GTEST_SKIP() << "no small file system here: " << disk->Refusal().toStdString();
        expected = ENOSPC;
    } else {
        launch.InChild = [room] { TFileSizeLimit::Impose(rlim_t(room)); };
    }
    const QString path = folder.filePath(QStringLiteral("keep.pdf"));
    if (c.Existing) {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(OldContent);
    }
    const QStringList before = Entries(folder.path());

    launch.Arguments = {QStringLiteral("--sheet"), path};
    const TRun run = RunProgram(launch);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Errors.count(u'\n'), 1) << run.Errors.toStdString();
    EXPECT_TRUE(run.Errors.endsWith(u'\n'));
    EXPECT_TRUE(run.Errors.contains(u'"' + path + u'"')) << run.Errors.toStdString();
    EXPECT_TRUE(run.Errors.contains(SystemReason(expected)))
        << run.Errors.toStdString() << " lacks " << SystemReason(expected).toStdString();
    EXPECT_EQ(Entries(folder.path()), before);
    if (c.Existing) {
        EXPECT_EQ(Contents(path), OldContent);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Room, FullDisk,
    ::testing::Values(TDiskCase{"LimitNothingNew", TFullness::FileSizeLimit, 0, false},
                      TDiskCase{"LimitNothingExisting", TFullness::FileSizeLimit, 0, true},
                      TDiskCase{"LimitTenthNew", TFullness::FileSizeLimit, 0.1, false},
                      TDiskCase{"LimitHalfExisting", TFullness::FileSizeLimit, 0.5, true},
                      TDiskCase{"LimitAlmostAllNew", TFullness::FileSizeLimit, 0.999, false},
                      TDiskCase{"LimitAlmostAllExisting", TFullness::FileSizeLimit, 0.999, true},
                      TDiskCase{"DiskNothingExisting", TFullness::SmallFileSystem, 0, true},
                      TDiskCase{"DiskTwentiethNew", TFullness::SmallFileSystem, 0.05, false},
                      TDiskCase{"DiskQuarterExisting", TFullness::SmallFileSystem, 0.25, true},
                      TDiskCase{"DiskHalfNew", TFullness::SmallFileSystem, 0.5, false},
                      TDiskCase{"DiskAlmostAllNew", TFullness::SmallFileSystem, 0.97, false},
                      TDiskCase{"DiskAlmostAllExisting", TFullness::SmallFileSystem, 0.97, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// The same small file system with room for the sheet: the test's way of
// filling the disk is not what makes the cases above fail.
TEST(FullDiskControl, ASmallFileSystemWithRoomForTheSheetTakesItWhole) {
    QTemporaryDir folder;
    const TSmallFileSystem disk(folder.path(), int(WholeSheetSize() / 1024) + 64);
    if (!disk.Mounted())
        GTEST_SKIP() << "no small file system here: " << disk.Refusal().toStdString();
    const QString path = folder.filePath(QStringLiteral("keep.pdf"));
    const TRun run = RunProgram({QStringLiteral("--sheet"), path});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    EXPECT_EQ(PdfFile::Pages(path), 1);
    EXPECT_EQ(QFileInfo(path).size(), WholeSheetSize());
}

TEST(SpecialTarget, AFifosReaderGetsAPdfAndTheFifoStays) {
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("reader"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString received = folder.filePath(QStringLiteral("received.pdf"));
    QProcess reader;
    reader.setStandardOutputFile(received);
    reader.start(QStringLiteral("cat"), {fifo});
    ASSERT_TRUE(reader.waitForStarted());
    const TRun run = RunProgram({QStringLiteral("--sheet"), fifo});
    const bool readerEnded = reader.waitForFinished(10000);
    if (!readerEnded)
        reader.kill();
    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    ASSERT_TRUE(readerEnded) << "the reader got no end of file";
    EXPECT_EQ(PdfFile::Pages(received), 1);
    EXPECT_EQ(QFileInfo(received).size(), WholeSheetSize());
    struct stat status = {};
    ASSERT_EQ(lstat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// A copy of /dev/null made here: written into, it stays a device.
TEST(SpecialTarget, ACharacterDeviceStaysADevice) {
    QTemporaryDir folder;
    const QByteArray device = QFile::encodeName(folder.filePath(QStringLiteral("null")));
    if (mknod(device.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "mknod: " << SystemReason(errno).toStdString();
    const TRun run = RunProgram({QStringLiteral("--sheet"), QFile::decodeName(device)});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    struct stat status = {};
    ASSERT_EQ(lstat(device.constData(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    EXPECT_EQ(status.st_rdev, makedev(1, 3));
    EXPECT_EQ(Entries(folder.path()), QStringList{QStringLiteral("null")});
}

TEST(SpecialTarget, AReplacedFileKeepsItsModeOwnerAndGroup) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("card.pdf"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(OldContent);
    old.close();
    const QByteArray native = QFile::encodeName(path);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(native.constData(), 1234, 5678), 0);
    }
    ASSERT_EQ(chmod(native.constData(), 0640), 0);
    const TRun run = RunProgram({QStringLiteral("--sheet"), path});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    struct stat status = {};
    ASSERT_EQ(stat(native.constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(status.st_uid, 1234u);
        EXPECT_EQ(status.st_gid, 5678u);
    }
    EXPECT_EQ(PdfFile::Pages(path), 1);
}

// "--sheet -" is standard output, so that the sheet can be piped on; no
// file "-" appears.
TEST(StandardOutput, APipeGetsTheWholePdf) {
    QTemporaryDir folder;
    TLaunch launch;
    launch.Arguments = {QStringLiteral("--sheet"), QStringLiteral("-")};
    launch.WorkingFolder = folder.path();
    const TRun run = RunProgram(launch);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    EXPECT_EQ(run.Errors, QString());
    EXPECT_TRUE(Entries(folder.path()).isEmpty()) << Entries(folder.path()).join(u' ').toStdString();
    const QString received = folder.filePath(QStringLiteral("received.pdf"));
    QFile file(received);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(run.Output);
    file.close();
    EXPECT_EQ(PdfFile::Pages(received), 1);
    EXPECT_EQ(run.Output.size(), WholeSheetSize());
}

struct TClosedCase {
    const char* Name;
    std::vector<int> Closed; // the descriptors closed when the program starts
    QStringList Arguments;   // "FILE" stands for a file in a fresh folder
    int ExitCode;
    QString Told;     // on standard error
    bool SheetInFile; // whether FILE then holds the whole sheet
};

std::ostream& operator<<(std::ostream& out, const TClosedCase& c) {
    return out << c.Name;
}

class ClosedDescriptor : public ::testing::TestWithParam<TClosedCase> {};

// A program started with standard input, output or error closed: a file it
// opens never takes their numbers, and what is meant for standard output is
// a failure where that is closed, not bytes written into some other file.
TEST_P(ClosedDescriptor, NoFileTakesItsPlace) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("card.pdf"));
    TLaunch launch;
    for (const QString& argument : GetParam().Arguments)
        launch.Arguments << (argument == QLatin1String("FILE") ? path : argument);
    const std::vector<int> closed = GetParam().Closed;
    launch.InChild = [closed] {
        for (const int descriptor : closed)
            close(descriptor);
    };
    const TRun run = RunProgram(launch);
    EXPECT_EQ(run.ExitCode, GetParam().ExitCode) << run.Errors.toStdString();
    EXPECT_TRUE(run.Errors.contains(GetParam().Told)) << run.Errors.toStdString();
    if (GetParam().SheetInFile) {
        EXPECT_EQ(PdfFile::Pages(path), 1);
        EXPECT_EQ(QFileInfo(path).size(), WholeSheetSize());
    } else {
        EXPECT_TRUE(Entries(folder.path()).isEmpty()) << Entries(folder.path()).join(u' ').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Descriptors, ClosedDescriptor,
    ::testing::Values(
        TClosedCase{"SheetToAClosedStandardOutput",
                    {STDOUT_FILENO},
                    {"--sheet", "-"},
                    1,
                    QStringLiteral("standard output is closed"),
                    false},
        TClosedCase{"SheetToAFileWithInputAndOutputClosed",
                    {STDIN_FILENO, STDOUT_FILENO},
                    {"--sheet", "FILE"},
                    0,
                    QString(),
                    true},
        TClosedCase{"SheetToAFileWithInputClosed", {STDIN_FILENO}, {"--sheet", "FILE"}, 0, QString(), true},
        TClosedCase{"HelpToAClosedStandardOutput",
                    {STDOUT_FILENO},
                    {"--help"},
                    1,
                    QString::fromLocal8Bit(std::strerror(EBADF)),
                    false}),
    [](const auto& info) { return std::string(info.param.Name); });

// A reader that went away before the sheet came: told, exit code 1, not a
// silent end by SIGPIPE.
TEST(StandardOutput, APipeWithoutReaderIsAFailureWithTheSystemsReason) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    const int writeEnd = ends[1];
    TLaunch launch;
    launch.Arguments = {QStringLiteral("--sheet"), QStringLiteral("-")};
    launch.InChild = [writeEnd] { dup2(writeEnd, STDOUT_FILENO); };
    const TRun run = RunProgram(launch);
    close(writeEnd);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Errors.count(u'\n'), 1) << run.Errors.toStdString();
    EXPECT_TRUE(run.Errors.contains(QStringLiteral("standard output"))) << run.Errors.toStdString();
    EXPECT_TRUE(run.Errors.contains(SystemReason(EPIPE))) << run.Errors.toStdString();
}

struct TNameCase {
    const char* Name;
    const char* Locale;
    const char* FileName; // bytes, in printf's %b escapes
    QByteArray Bytes;
};

std::ostream& operator<<(std::ostream& out, const TNameCase& c) {
    return out << c.Name;
}

// The names in folder as the system holds them; QDir's list leaves out a
// name that is not text.
QList<QByteArray> NativeEntries(const QString& folder) {
    QList<QByteArray> names;
    DIR* listing = opendir(QFile::encodeName(folder).constData());
    while (const dirent* entry = listing ? readdir(listing) : nullptr)
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names << QByteArray(entry->d_name);
    if (listing)
        closedir(listing);
    return names;
}

class NativeName : public ::testing::TestWithParam<TNameCase> {};

// The shell hands the program the name's bytes as they are; that very name
// exists afterwards, and nothing else.
TEST_P(NativeName, TheFileOfExactlyThoseBytesExists) {
    QTemporaryDir folder;
    TLaunch launch;
    launch.Program = QStringLiteral("sh");
    launch.Arguments = {QStringLiteral("-c"), QStringLiteral("exec \"$0\" --sheet \"$(printf '%b' \"$1\")\""),
                        QStringLiteral(SETTINGS_BINARY), QString::fromLatin1(GetParam().FileName)};
    launch.WorkingFolder = folder.path();
    launch.Settings = {QStringLiteral("LC_ALL=") + QString::fromLatin1(GetParam().Locale)};
    const TRun run = RunProgram(launch);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    const QByteArray path = QFile::encodeName(folder.path()) + '/' + GetParam().Bytes;
    struct stat status = {};
    EXPECT_EQ(stat(path.constData(), &status), 0) << "no file of the name given";
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(NativeEntries(folder.path()), QList<QByteArray>{GetParam().Bytes});
    // QTemporaryDir cannot remove a name that is not text.
    unlink(path.constData());
}

INSTANTIATE_TEST_SUITE_P(
    Locales, NativeName,
    ::testing::Values(TNameCase{"NotUtf8InC", "C", "bad\\377\\376.pdf", QByteArray("bad\xff\xfe.pdf")},
                      TNameCase{"NotUtf8InUtf8", "C.UTF-8", "bad\\377\\376.pdf",
                                QByteArray("bad\xff\xfe.pdf")},
                      TNameCase{"Latin1InUtf8", "C.UTF-8", "karte-\\344.pdf", QByteArray("karte-\xe4.pdf")},
                      TNameCase{"Utf8InC", "C", "karte-\\303\\244.pdf", QByteArray("karte-\xc3\xa4.pdf")}),
    [](const auto& info) { return std::string(info.param.Name); });

// Where fontconfig knows no font, Qt would set every letter as one box; the
// sheet is refused instead, with a message that says why.
TEST(NoFonts, RefusesWithTheReasonAndWritesNothing) {
    QTemporaryDir folder;
    const QString configuration = WriteEmptyFontConfiguration(folder.path());
    const QString cache = folder.filePath(QStringLiteral("cache"));
    for (const QString& target : {folder.filePath(QStringLiteral("card.pdf")), QStringLiteral("-")}) {
        TLaunch launch;
        launch.Arguments = {QStringLiteral("--sheet"), target};
        launch.Settings = {QStringLiteral("FONTCONFIG_FILE=") + configuration,
                           QStringLiteral("XDG_CACHE_HOME=") + cache};
        launch.WorkingFolder = folder.path();
        const TRun run = RunProgram(launch);
        EXPECT_EQ(run.ExitCode, 1) << target.toStdString();
        EXPECT_TRUE(run.Errors.contains(QStringLiteral("no font"))) << run.Errors.toStdString();
        EXPECT_TRUE(run.Output.isEmpty());
    }
    QStringList left = Entries(folder.path());
    left.removeAll(QStringLiteral("cache"));
    EXPECT_EQ(left, QStringList{QStringLiteral("fonts.conf")});
}

} // namespace
