#include "PdfFile.h"
#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TPopupForm.h"
#include "SetupCtrls/TTwoJumper.h"
#include "WriteFailure.h"
#include "sheet/SheetFile.h"
#include "sheet/SheetOptions.h"
#include "sheet/TSettingsSheet.h"
#include "sheet/TSheetLayout.h"
#include "template/TMainForm.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>

namespace {

const QStringList Captions = {QStringLiteral("Communication Protocol"), QStringLiteral("Output Termination"),
                              QStringLiteral("Input Termination"), QStringLiteral("Clock Rate")};

struct TRun {
    int ExitCode = -1;
    QString Errors;
};

// The program with these arguments and no display of any kind.
TRun RunProgram(const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    // The system's reasons in English, which the expectations quote, in
    // whatever language the machine speaks.
    environment.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C"));
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(SETTINGS_BINARY), arguments);
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit)
        throw std::runtime_error("the program did not end by itself");
    return {program.exitCode(), QString::fromLocal8Bit(program.readAllStandardError())};
}

// Whether each pixel of picture shows as the middle of its square of
// factor x factor pixels at place on the page, but where something drawn
// over the picture covers that middle.
::testing::AssertionResult ShowsEnlarged(const QImage& page, const QRect& place, const QImage& picture, int factor,
                                         const QList<QRect>& covered = {}) {
    if (place.size() != picture.size() * factor)
        return ::testing::AssertionFailure() << "the place does not fit the picture";
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QPoint on = place.topLeft() + QPoint(x, y) * factor + QPoint(factor / 2, factor / 2);
            if (std::any_of(covered.begin(), covered.end(), [&](const QRect& rect) { return rect.contains(on); }))
                continue;
            if ((page.pixel(on) & 0xFFFFFF) != (picture.pixel(x, y) & 0xFFFFFF))
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " shows as " << std::hex << page.pixel(on) << " instead of "
                       << picture.pixel(x, y);
        }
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
                                     QRegularExpression::escape(GetParam().Values[i]) + QStringLiteral("(\\s\\s|$)"),
                                     QRegularExpression::MultilineOption);
        EXPECT_TRUE(row.match(text).hasMatch()) << Captions[i].toStdString() << " should read "
                                                << GetParam().Values[i].toStdString() << " in\n"
                                                << text.toStdString();
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("card.pdf")});
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SheetFromCommandLine,
    ::testing::Values(
        TSheetCase{"NothingSet", {}, {"RS-485", "Termination on", "Termination on", "1X"}},
        TSheetCase{"Rs422", {"Communication Protocol=RS-422"}, {"RS-422", "Termination on", "Termination on", "1X"}},
        TSheetCase{"AnyCase",
                   {"clock RATE=4x", "output termination=TERMINATION OFF"},
                   {"RS-485", "Termination off", "Termination on", "4X"}},
        TSheetCase{"AllFour",
                   {"Input Termination=Termination off", "Communication Protocol=RS-422", "Clock Rate=4X",
                    "Output Termination=Termination off"},
                   {"RS-422", "Termination off", "Termination off", "4X"}},
        TSheetCase{"LastOneCounts",
                   {"Clock Rate=4X", "Clock Rate=1X"},
                   {"RS-485", "Termination on", "Termination on", "1X"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The sheet that the command line writes for these settings, built here in
// the same way, and where its parts went on the page, in device pixels of
// the page at the sheet's resolution.
struct TSheetHere {
    TSheetHere(const QStringList& settings) {
        for (const QString& setting : settings)
            EXPECT_EQ(SheetOptions::Choose(form, setting.section(u'=', 0, 0), setting.section(u'=', 1)), QString());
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
    EXPECT_TRUE(ShowsEnlarged(page, places.Board, here.sheet.Board(), layout.BoardScale(), covered));
    // White paper around it.
    const QRect around = places.Board.adjusted(-3, -3, 3, 3);
    for (const QPoint corner : {around.topLeft(), around.topRight(), around.bottomLeft(), around.bottomRight()})
        EXPECT_EQ(page.pixel(corner) & 0xFFFFFF, 0xFFFFFFu);

    // The popup draws the jumpers it shows; the sheet shows the same.
    TMainForm& form = here.form;
    auto* highlight = dynamic_cast<TBoardHighlight*>(form.FindComponent(QStringLiteral("ProtocolHighlight1")));
    highlight->ShowPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(highlight->Popup()));
    highlight->Popup()->repaint();
    ASSERT_EQ(places.Jumpers.size(), 4u);
    ASSERT_EQ(places.Jumpers[0].size(), 2);
    EXPECT_TRUE(ShowsEnlarged(page, places.Jumpers[0][0], form._422Jumper->Rasters().Output(), layout.JumperScale()));
    EXPECT_TRUE(ShowsEnlarged(page, places.Jumpers[0][1], form._485Jumper->Rasters().Output(), layout.JumperScale()));
    highlight->Popup()->close();
}

// On paper the rings must stand out of the photograph, in colour and in
// black and white: a dark outline around each, and the lit ring inside it.
TEST(SheetPage, EveryRingStandsOutOfThePhotograph) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("card.pdf"));
    ASSERT_EQ(RunProgram({QStringLiteral("--sheet"), path}).ExitCode, 0);
    const QImage page = PdfFile::Rendered(path, SheetFile::Resolution, folder.path());
    const TSheetHere here({});
    // The outline covers the ring's outer pixels; the middle of its second
    // column of photograph pixels shows the lit ring.
    const int inset = here.Layout().BoardScale() * 3 / 2;
    const int outside = here.Layout().Millimetres(0.5);
    ASSERT_EQ(here.places.Rings.size(), 5u);
    for (const TSheetRing& ring : here.places.Rings) {
        const QPoint middleLeft(ring.Bounds.left(), ring.Bounds.center().y());
        EXPECT_LT(qGray(page.pixel(middleLeft)), 40) << "no dark outline at " << middleLeft.x() << "," << middleLeft.y();
        const QRgb lit = page.pixel(middleLeft + QPoint(inset, 0));
        const QRgb board = page.pixel(middleLeft - QPoint(outside, 0));
        EXPECT_TRUE(qRed(lit) > 150 && qGreen(lit) > 150 && qBlue(lit) < 80) << "not lit yellow: " << std::hex << lit;
        EXPECT_GT(qGray(lit), qGray(board) + 30) << "the lit ring is not lighter than the board beside it";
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
    const TRun run = RunProgram({QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--sheet"), path});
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
    ::testing::Values(
        TBadCase{"UnknownOption",
                 {"--set", "Baud Rate=9600"},
                 2,
                 {"Baud Rate", "\"Communication Protocol\", \"Output Termination\", \"Input Termination\", "
                               "\"Clock Rate\""}},
        TBadCase{"UnknownValue", {"--set", "Clock Rate=8X"}, 2, {"8X", "\"1X\", \"4X\""}},
        TBadCase{"OneBadAmongGood",
                 {"--set", "Clock Rate=4X", "--set", "Output Termination=Termination maybe"},
                 2,
                 {"\"Termination on\", \"Termination off\""}},
        TBadCase{"NoEqualsSign", {"--set", "Clock Rate"}, 2, {"OPTION=VALUE"}}),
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
               QDir(folder.filePath(QStringLiteral("old"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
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

} // namespace
