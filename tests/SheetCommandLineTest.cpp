#include "SetupCtrls/TTwoJumper.h"
#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TPopupForm.h"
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
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(SETTINGS_BINARY), arguments);
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit)
        throw std::runtime_error("the program did not end by itself");
    return {program.exitCode(), QString::fromLocal8Bit(program.readAllStandardError())};
}

QByteArray Tool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        throw std::runtime_error(tool.toStdString() + " failed: " + process.readAllStandardError().toStdString());
    return process.readAllStandardOutput();
}

// The PDF's text, laid out as on the page.
QString PdfText(const QString& path) {
    return QString::fromUtf8(Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}));
}

int PdfPages(const QString& path) {
    const QString info = QString::fromUtf8(Tool(QStringLiteral("pdfinfo"), {path}));
    return QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
}

// The page as poppler renders it at the sheet's own resolution.
QImage Rendered(const QString& path, const QString& folder) {
    const QString stem = QDir(folder).filePath(QStringLiteral("page"));
    Tool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(SheetFile::Resolution),
                                      QStringLiteral("-png"), QStringLiteral("-singlefile"), path, stem});
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Whether each pixel of picture shows as the middle of its square of
// factor x factor pixels at place on the page.
::testing::AssertionResult ShowsEnlarged(const QImage& page, const QRect& place, const QImage& picture,
                                         int factor) {
    if (place.size() != picture.size() * factor)
        return ::testing::AssertionFailure() << "the place does not fit the picture";
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QPoint on = place.topLeft() + QPoint(x, y) * factor + QPoint(factor / 2, factor / 2);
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
    EXPECT_EQ(PdfPages(path), 1);
    const QString text = PdfText(path);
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

// The page as the program draws it, against the same sheet built here: the
// photograph stands where the layout puts it, and the protocol jumpers are
// the popup's rasters, enlarged.
TEST(SheetPage, ShowsThePhotographAndThePopupsJumperDrawingsWhereTheLayoutPutsThem) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("card.pdf"));
    const TRun run = RunProgram({QStringLiteral("--sheet"), path, QStringLiteral("--set"),
                                 QStringLiteral("Communication Protocol=RS-422")});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    const QImage page = Rendered(path, folder.path());

    TMainForm form;
    ASSERT_EQ(SheetOptions::Choose(form, QStringLiteral("Communication Protocol"), QStringLiteral("RS-422")),
              QString());
    const TSettingsSheet sheet = TSettingsSheet::FromForm(form);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(SheetFile::Resolution);
    writer.setPageLayout(TSheetLayout::PageLayout());
    QPainter painter(&writer);
    TSettingsSheet::TPlaces places = sheet.Paint(painter, writer);
    painter.end();
    const QPoint origin = writer.pageLayout().paintRectPixels(SheetFile::Resolution).topLeft();
    ASSERT_EQ(page.size(), writer.pageLayout().fullRectPixels(SheetFile::Resolution).size());

    const TSheetLayout layout(writer.pageLayout().paintRectPixels(SheetFile::Resolution).size(),
                              SheetFile::Resolution, sheet.Board().size());
    ASSERT_GE(layout.BoardScale(), 2) << "the photograph is enlarged by a whole factor";
    EXPECT_TRUE(ShowsEnlarged(page, places.Board.translated(origin), sheet.Board(), layout.BoardScale()));
    // White paper around it.
    const QRect around = places.Board.translated(origin).adjusted(-3, -3, 3, 3);
    for (const QPoint corner : {around.topLeft(), around.topRight(), around.bottomLeft(), around.bottomRight()})
        EXPECT_EQ(page.pixel(corner) & 0xFFFFFF, 0xFFFFFFu);

    // The popup draws the jumpers it shows; the sheet shows the same.
    auto* highlight = dynamic_cast<TBoardHighlight*>(form.FindComponent(QStringLiteral("ProtocolHighlight1")));
    highlight->ShowPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(highlight->Popup()));
    highlight->Popup()->repaint();
    ASSERT_EQ(places.Jumpers.size(), 4u);
    ASSERT_EQ(places.Jumpers[0].size(), 2);
    EXPECT_TRUE(ShowsEnlarged(page, places.Jumpers[0][0].translated(origin), form._422Jumper->Rasters().Output(),
                              layout.JumperScale()));
    EXPECT_TRUE(ShowsEnlarged(page, places.Jumpers[0][1].translated(origin), form._485Jumper->Rasters().Output(),
                              layout.JumperScale()));
    highlight->Popup()->close();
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
    const char* Reason;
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
    EXPECT_TRUE(run.Errors.contains(QString::fromLatin1(GetParam().Reason), Qt::CaseInsensitive))
        << run.Errors.toStdString();
    EXPECT_EQ(contents(), before);
}

INSTANTIATE_TEST_SUITE_P(Paths, UnwritablePath,
                         ::testing::Values(TUnwritableCase{"MissingFolder", "missing/card.pdf", "No such file"},
                                           TUnwritableCase{"UnderAFile", "notes.txt/card.pdf", "Not a directory"},
                                           TUnwritableCase{"AFolder", "old", "directory"}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
