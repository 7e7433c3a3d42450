#include "sheet/PrintModuleLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The shared libraries that ldd lists for file, by name.
QSet<QString> Libraries(const QString& file) {
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {file});
    EXPECT_TRUE(ldd.waitForFinished(30000));
    EXPECT_EQ(ldd.exitCode(), 0) << ldd.readAllStandardError().constData();
    QSet<QString> names;
    for (const QString& line :
         QString::fromLocal8Bit(ldd.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        names.insert(line.trimmed().section(u' ', 0, 0));
    return names;
}

bool ListsPrinting(const QSet<QString>& libraries) {
    return std::any_of(libraries.begin(), libraries.end(), [](const QString& name) {
        return name.startsWith(QLatin1String("libcups")) ||
               name.startsWith(QLatin1String("libQt6PrintSupport"));
    });
}

std::string Listed(const QSet<QString>& libraries) {
    QStringList names(libraries.begin(), libraries.end());
    names.sort();
    return names.join(QStringLiteral(", ")).toStdString();
}

// The print server's library is the print module's: the program starts
// without it. Qt's print support is linked by neither: its print dialog asks
// the server on the window's thread, and the module has a dialog of its own.
TEST(PrintModule, TheProgramLinksNoPrintingAndTheModuleDoes) {
    const QSet<QString> program = Libraries(QStringLiteral(SETTINGS_BINARY));
    ASSERT_TRUE(program.contains(QStringLiteral("libQt6Widgets.so.6"))) << Listed(program);
    EXPECT_FALSE(ListsPrinting(program)) << Listed(program);
    const QSet<QString> module = Libraries(QStringLiteral(SETTINGS_PRINT_MODULE));
    EXPECT_TRUE(module.contains(QStringLiteral("libcups.so.2"))) << Listed(module);
    EXPECT_FALSE(module.contains(QStringLiteral("libQt6PrintSupport.so.6"))) << Listed(module);
}

// The start-up benchmark's probe runs the program's own entry, so it links
// what the program links, no more and no less.
TEST(PrintModule, TheStartupProbeLinksWhatTheProgramLinks) {
    EXPECT_EQ(Listed(Libraries(QStringLiteral(STARTUP_PROBE))),
              Listed(Libraries(QStringLiteral(SETTINGS_BINARY))));
}

// The module is looked for only at absolute places in or below the
// program's own folder, never in the current folder.
TEST(PrintModule, IsLookedForOnlyBesideAndBelowTheProgramsFolder) {
    const QString folder = QCoreApplication::applicationDirPath();
    const QStringList places = PrintModuleLoader::Places();
    ASSERT_EQ(places.size(), 2);
    EXPECT_EQ(places[0], QDir(folder).filePath(QFileInfo(QStringLiteral(SETTINGS_PRINT_MODULE)).fileName()));
    for (const QString& place : places) {
        EXPECT_TRUE(QFileInfo(place).isAbsolute()) << place.toStdString();
        EXPECT_EQ(QDir::cleanPath(place), place) << place.toStdString();
    }
    EXPECT_TRUE(places[1].endsWith(QStringLiteral("/" SETTINGS_PRINT_MODULE_DIR "/") +
                                   QFileInfo(QStringLiteral(SETTINGS_PRINT_MODULE)).fileName()))
        << places[1].toStdString();
}

} // namespace
