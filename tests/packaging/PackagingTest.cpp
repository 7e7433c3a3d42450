#include "ProgramOnScreen.h"
#include "ProgramRun.h"
#include "RealDisplay.h"
#include "RunningProgram.h"
#include "config/SettingsConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

// The installed program as a desktop sees it: the files that cmake --install
// puts into a staging folder, and the Debian package that cpack builds.
// Both folders lie in the build tree and are made afresh by each run.

namespace {

const QString AppId = QString::fromUtf8(SettingsConfig::AppId);
const QString ExecutableName = QString::fromUtf8(SettingsConfig::ExecutableName);
const QString DesktopFile = AppId + QStringLiteral(".desktop");
const QString MetainfoFile = AppId + QStringLiteral(".metainfo.xml");
const int IconSizes[] = {16, 32, 48, 64, 128, 256};
const QString HelperPath =
    QStringLiteral(SETTINGS_BAUD_HELPER_INSTALL_DIR "/") + QString::fromUtf8(SettingsConfig::BaudHelperName);
const QString PrintModuleFile = QString::fromUtf8(SettingsConfig::PrintModuleFile);
const QString Version = QString::fromUtf8(SettingsConfig::Version);
const QString BaudBaseAction = AppId + QStringLiteral(".set-baud-base");
const QString ActionFile =
    QStringLiteral("share/polkit-1/actions/") + BaudBaseAction + QStringLiteral(".policy");
// polkit's own description of an action file, shipped with polkitd.
const QString PolicyDtd = QStringLiteral("/usr/share/polkit-1/policyconfig-1.dtd");
constexpr int PolkitSkipped = 77;

// cpack builds what the package needs first (the preinstall step); that may
// take long in a tree that was only partly built.
constexpr int PackageTimeoutMs = 580000;

QString BuildPath(const QString& relative) {
    return QStringLiteral(SETTINGS_BUILD_DIR "/") + relative;
}

QString IconPath(int size) {
    return QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(AppId);
}

QString FreshDirectory(const QString& path) {
    QDir directory(path);
    if (directory.exists() && !directory.removeRecursively())
        throw std::runtime_error("cannot empty " + path.toStdString());
    if (!QDir().mkpath(path))
        throw std::runtime_error("cannot make " + path.toStdString());
    return path;
}

QString RunTool(const QString& program, const QStringList& arguments, int timeoutMs = 60000) {
    return QString::fromUtf8(RealDisplay::Tool(program, arguments, timeoutMs));
}

// What a checker prints on either channel; its exit code does not count.
QString ToolReport(const QString& program, const QStringList& arguments, int timeoutMs = 60000) {
    TProgramLaunch launch;
    launch.Program = program;
    launch.Arguments = arguments;
    launch.Channels = QProcess::MergedChannels;
    launch.TimeoutMs = timeoutMs;
    const TProgramEnd end = ProgramRun::Run(launch);
    if (end.Status != QProcess::NormalExit)
        throw std::runtime_error(program.toStdString() + " did not run to its end");
    return QString::fromLocal8Bit(end.Output);
}

// The helper runs as root: built as Debian builds such a program (full
// RELRO with BIND_NOW, PIE, the stack protector; lintian judges the
// fortified calls) and with no RUNPATH that would have it load libraries
// from a folder of the program's.
void ExpectHardenedProgram(const QString& program) {
    const QString dynamic = RunTool(QStringLiteral("readelf"), {QStringLiteral("--dynamic"), program});
    EXPECT_FALSE(dynamic.contains(QLatin1String("(RUNPATH)"))) << dynamic.toStdString();
    EXPECT_FALSE(dynamic.contains(QLatin1String("(RPATH)"))) << dynamic.toStdString();
    EXPECT_TRUE(dynamic.contains(QRegularExpression(QStringLiteral("\\(FLAGS_1\\) +Flags: NOW PIE"))))
        << dynamic.toStdString();
    const QString segments =
        RunTool(QStringLiteral("readelf"), {QStringLiteral("--program-headers"), program});
    EXPECT_TRUE(segments.contains(QLatin1String("GNU_RELRO")));
    const QString symbols =
        RunTool(QStringLiteral("readelf"), {QStringLiteral("--wide"), QStringLiteral("--dyn-syms"), program});
    EXPECT_TRUE(symbols.contains(QLatin1String("__stack_chk_fail"))) << "no stack protector";
    // Not built with the sanitizers, whose run-time reads its settings from
    // the environment.
    EXPECT_FALSE(symbols.contains(QLatin1String("__asan_"))) << "built with AddressSanitizer";
}

// The path that the helper's rules run, compiled in: whether the helper
// holds it.
bool HelperRunsFromItsOwnPath(const QString& helper, const QString& installedPath) {
    QFile file(helper);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + helper.toStdString());
    return file.readAll().contains(QByteArray(installedPath.toUtf8() + '\0'));
}

// Reads a gzip-compressed manual page through groff with every warning on.
QString ManualPageWarnings(const QString& compressedPage) {
    QTemporaryDir directory;
    QFile page(directory.filePath(QStringLiteral("page.1")));
    if (!directory.isValid() || !page.open(QIODevice::WriteOnly))
        throw std::runtime_error("no temporary file for the manual page");
    page.write(RealDisplay::Tool(QStringLiteral("gzip"), {QStringLiteral("-dc"), compressedPage}));
    page.close();
    return ToolReport(QStringLiteral("groff"),
                      {QStringLiteral("-man"), QStringLiteral("-ww"), QStringLiteral("-z"), page.fileName()});
}

// What polkit's own tools make of the action file: xmllint against polkit's
// DTD, and pkaction --verbose as a polkitd of the test's own (on a private
// bus, with only this file among its actions) loaded it.
struct TPolkitReport {
    QString DtdCheck;
    int PkactionExit = -1;
    QString Pkaction;
};

TPolkitReport CheckAction(const QString& actionFile) {
    TPolkitReport report;
    report.DtdCheck =
        ToolReport(QStringLiteral("xmllint"),
                   {QStringLiteral("--noout"), QStringLiteral("--dtdvalid"), PolicyDtd, actionFile});
    // A folder of the build tree, which polkitd, as its own user, can read.
    const QString actions = FreshDirectory(BuildPath(QStringLiteral("polkit-test/actions")));
    if (!QFile::copy(actionFile, actions + QStringLiteral("/") + QFileInfo(actionFile).fileName()))
        throw std::runtime_error("cannot copy the action file");
    TProgramLaunch launch;
    launch.Program = QStringLiteral(PRIVATE_POLKIT_SCRIPT);
    launch.Arguments = {actions, QStringLiteral("pkaction"), QStringLiteral("--verbose"),
                        QStringLiteral("--action-id"), BaudBaseAction};
    const TProgramEnd pkaction = ProgramRun::Run(launch);
    if (pkaction.Status != QProcess::NormalExit)
        throw std::runtime_error("the private polkitd did not answer");
    report.PkactionExit = pkaction.ExitCode;
    report.Pkaction = QString::fromLocal8Bit(pkaction.Output);
    if (report.PkactionExit != 0)
        report.Pkaction += QString::fromLocal8Bit(pkaction.Errors);
    return report;
}

// The fields of pkaction --verbose ("implicit active:   auth_admin_keep").
QHash<QString, QString> PkactionFields(const QString& output) {
    QHash<QString, QString> fields;
    for (const QString& line : output.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("  ")) && line.contains(QLatin1Char(':')))
            fields.insert(line.section(QLatin1Char(':'), 0, 0).trimmed(),
                          line.section(QLatin1Char(':'), 1).trimmed());
    return fields;
}

// The action lets an active local administrator run exactly the installed
// helper, asking once for a row of ports, and nobody else.
void ExpectActionForHelper(const QString& actionFile, const QString& helper) {
    const TPolkitReport report = CheckAction(actionFile);
    EXPECT_EQ(report.DtdCheck, QString()) << report.DtdCheck.toStdString();
    if (report.PkactionExit == PolkitSkipped) {
        GTEST_SKIP() << "no private polkitd on this machine: " << report.Pkaction.toStdString();
    }
    ASSERT_EQ(report.PkactionExit, 0) << report.Pkaction.toStdString();
    const QHash<QString, QString> fields = PkactionFields(report.Pkaction);
    EXPECT_EQ(fields.value(QStringLiteral("implicit any")), QStringLiteral("no"));
    EXPECT_EQ(fields.value(QStringLiteral("implicit inactive")), QStringLiteral("no"));
    EXPECT_EQ(fields.value(QStringLiteral("implicit active")), QStringLiteral("auth_admin_keep"));
    EXPECT_EQ(fields.value(QStringLiteral("annotation")),
              QStringLiteral("org.freedesktop.policykit.exec.path -> ") + helper);
    EXPECT_FALSE(fields.value(QStringLiteral("message")).isEmpty());
    EXPECT_FALSE(fields.value(QStringLiteral("description")).isEmpty());
}

// The keys of the [Desktop Entry] group of a desktop file.
QHash<QString, QString> DesktopEntry(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + path.toStdString());
    QHash<QString, QString> entry;
    bool inGroup = false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            inGroup = line == QLatin1String("[Desktop Entry]");
        else if (inGroup && line.contains(QLatin1Char('=')))
            entry.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
    return entry;
}

// What the metainfo tells about the program, read from the XML.
struct TMetainfo {
    QString ComponentType;
    QString Id;
    QString Launchable;
    QString Binary;
    QString ContentRatingType;
    QStringList ReleaseVersions;
    QString Description;
};

TMetainfo ReadMetainfo(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    TMetainfo info;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == QLatin1String("component"))
            info.ComponentType = attributes.value(QLatin1String("type")).toString();
        else if (name == QLatin1String("id"))
            info.Id = xml.readElementText();
        else if (name == QLatin1String("launchable"))
            info.Launchable = xml.readElementText();
        else if (name == QLatin1String("binary"))
            info.Binary = xml.readElementText();
        else if (name == QLatin1String("content_rating"))
            info.ContentRatingType = attributes.value(QLatin1String("type")).toString();
        else if (name == QLatin1String("release"))
            info.ReleaseVersions << attributes.value(QLatin1String("version")).toString();
        else if (name == QLatin1String("description") && info.Description.isEmpty())
            info.Description = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
    }
    if (xml.hasError())
        throw std::runtime_error("malformed metainfo: " + xml.errorString().toStdString());
    return info;
}

// Starts an installed copy of the program on the real display and checks that
// it comes up as the build tree's program does: the main window with the
// photograph where it belongs and the help window; File, Exit ends it cleanly.
// Both parts of its window class are what its desktop entry names, by which
// launchers and task lists tie the window to the entry.
void ExpectRunsLikeTheBuildTree(const QString& program, const QString& desktopFile) {
    const QString windowClass = DesktopEntry(desktopFile).value(QStringLiteral("StartupWMClass"));
    TRunningProgram running(program);
    const QString mainWindow = ProgramOnScreen::MainWindowWithHelpClosed(running);
    EXPECT_TRUE(ProgramOnScreen::FindBoard(mainWindow))
        << "the photograph is not where the board image belongs";
    EXPECT_EQ(
        RunTool(QStringLiteral("xprop"), {QStringLiteral("-id"), mainWindow, QStringLiteral("WM_CLASS")})
            .trimmed()
            .toStdString(),
        QStringLiteral("WM_CLASS(STRING) = \"%1\", \"%1\"").arg(windowClass).toStdString());
    RealDisplay::PressKeys(mainWindow, {QStringLiteral("alt+f"), QStringLiteral("e")});
    EXPECT_EQ(running.WaitForExit(60000), 0) << running.ErrorOutput().constData();
}

class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Staging() = FreshDirectory(BuildPath(QStringLiteral("install-test")));
        RunTool(QStringLiteral(CMAKE_COMMAND_PATH),
                {QStringLiteral("--install"), QStringLiteral(SETTINGS_BUILD_DIR), QStringLiteral("--prefix"),
                 Staging(), QStringLiteral("--strip")});
    }

    static QString& Staging() {
        static QString staging;
        return staging;
    }
    static QString Installed(const QString& relative) { return Staging() + QLatin1Char('/') + relative; }
    static QString InstalledDesktopFile() {
        return Installed(QStringLiteral("share/applications/") + DesktopFile);
    }
    static QString InstalledMetainfo() { return Installed(QStringLiteral("share/metainfo/") + MetainfoFile); }
};

TEST_F(InstallTest, ProgramIsInstalledUnderItsOwnNameAndRuns) {
    const QFileInfo program(Installed(QStringLiteral("bin/") + ExecutableName));
    ASSERT_TRUE(program.exists());
    EXPECT_TRUE(program.isExecutable());
    EXPECT_FALSE(QFileInfo::exists(Installed(QStringLiteral("bin/Settings"))));
    EXPECT_TRUE(RunTool(QStringLiteral("file"), {program.filePath()}).contains(QLatin1String(", stripped")));
}

TEST_F(InstallTest, BaudBaseHelperIsInstalledOutsideTheSearchPath) {
    const QFileInfo helper(Installed(HelperPath));
    ASSERT_TRUE(helper.exists());
    EXPECT_TRUE(helper.isExecutable());
    EXPECT_FALSE(QFileInfo::exists(
        Installed(QStringLiteral("bin/") + QString::fromUtf8(SettingsConfig::BaudHelperName))));
    EXPECT_TRUE(RunTool(QStringLiteral("file"), {helper.filePath()}).contains(QLatin1String(", stripped")));
}

TEST_F(InstallTest, BaudBaseHelperIsHardenedAndLoadsNoLibraryOfTheProgramsFolders) {
    ExpectHardenedProgram(Installed(HelperPath));
}

TEST_F(InstallTest, PolkitActionNamesTheInstalledHelper) {
    ExpectActionForHelper(Installed(ActionFile), Installed(HelperPath));
}

// The print module lies where the installed program looks for it: in its
// library folder, found from the program's own folder.
TEST_F(InstallTest, PrintModuleLiesWhereTheInstalledProgramLooksForIt) {
    const QString module = QDir::cleanPath(Installed(QStringLiteral("bin/")) +
                                           QString::fromUtf8(SettingsConfig::PrintModuleInstalledFolder) +
                                           u'/' + PrintModuleFile);
    EXPECT_EQ(module, Installed(QStringLiteral(SETTINGS_PRINT_MODULE_DIR "/") + PrintModuleFile));
    ASSERT_TRUE(QFileInfo(module).isFile()) << module.toStdString();
    EXPECT_TRUE(RunTool(QStringLiteral("file"), {module}).contains(QLatin1String(", stripped")));
}

TEST_F(InstallTest, InstalledProgramRunsOnTheRealDisplay) {
    ExpectRunsLikeTheBuildTree(Installed(QStringLiteral("bin/") + ExecutableName), InstalledDesktopFile());
}

TEST_F(InstallTest, ManualPageReadsWithoutWarnings) {
    const QString page =
        Installed(QStringLiteral("share/man/man1/") + ExecutableName + QStringLiteral(".1.gz"));
    ASSERT_TRUE(QFileInfo::exists(page));
    EXPECT_EQ(ManualPageWarnings(page), QString());
}

TEST_F(InstallTest, DesktopFileValidates) {
    // desktop-file-validate ends with 0 on mere hints and warnings, which it prints.
    EXPECT_EQ(RunTool(QStringLiteral("desktop-file-validate"), {InstalledDesktopFile()}).trimmed(),
              QString());
}

TEST_F(InstallTest, DesktopEntryStartsTheInstalledProgramWithItsIcon) {
    const QHash<QString, QString> entry = DesktopEntry(InstalledDesktopFile());
    EXPECT_EQ(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
    EXPECT_EQ(entry.value(QStringLiteral("Exec")), ExecutableName);
    EXPECT_EQ(entry.value(QStringLiteral("Icon")), AppId);
    EXPECT_EQ(entry.value(QStringLiteral("Categories")), QStringLiteral("Settings;HardwareSettings;"));
    EXPECT_EQ(entry.value(QStringLiteral("Terminal")), QStringLiteral("false"));
    EXPECT_FALSE(entry.value(QStringLiteral("Name")).isEmpty());
}

// Valid for the release's own AppStream (0.16 on Debian 12, 1.0 on Debian 13):
// "successful" only without an error or a warning.
TEST_F(InstallTest, MetainfoValidates) {
    const QString report =
        ToolReport(QStringLiteral("appstreamcli"),
                   {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--no-color"),
                    QStringLiteral("--explain"), InstalledMetainfo()});
    EXPECT_TRUE(report.contains(QLatin1String("Validation was successful"))) << report.toStdString();
}

TEST_F(InstallTest, MetainfoDescribesTheInstalledDesktopApplication) {
    const TMetainfo info = ReadMetainfo(InstalledMetainfo());
    EXPECT_EQ(info.ComponentType, QStringLiteral("desktop-application"));
    EXPECT_EQ(info.Id, AppId);
    EXPECT_EQ(info.Launchable, DesktopFile);
    EXPECT_EQ(info.Binary, ExecutableName);
    EXPECT_EQ(info.ContentRatingType, QStringLiteral("oars-1.1"));
    EXPECT_EQ(info.ReleaseVersions, QStringList{Version});
    EXPECT_TRUE(info.Description.contains(QLatin1String("jumpers"))) << info.Description.toStdString();
}

class InstalledIconTest : public InstallTest, public ::testing::WithParamInterface<int> {};

TEST_P(InstalledIconTest, IconOfTheSizeIsInstalledUnderTheAppId) {
    const int size = GetParam();
    const QImage icon(Installed(IconPath(size)));
    ASSERT_FALSE(icon.isNull()) << IconPath(size).toStdString();
    EXPECT_EQ(icon.size(), QSize(size, size));
    EXPECT_TRUE(icon.hasAlphaChannel());
}

INSTANTIATE_TEST_SUITE_P(Sizes, InstalledIconTest, ::testing::ValuesIn(IconSizes));

class DebPackageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const QString output = FreshDirectory(BuildPath(QStringLiteral("package-test")));
        RunTool(QStringLiteral(CPACK_COMMAND_PATH),
                {QStringLiteral("--config"), BuildPath(QStringLiteral("CPackConfig.cmake")),
                 QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), output},
                PackageTimeoutMs);
        const QStringList packages = QDir(output).entryList({QStringLiteral("*.deb")}, QDir::Files);
        if (packages.size() != 1)
            throw std::runtime_error("cpack made " + std::to_string(packages.size()) + " packages");
        Package() = output + QLatin1Char('/') + packages.first();
    }

    static QString& Package() {
        static QString package;
        return package;
    }

    static QString Field(const QString& name) {
        return RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), Package(), name}).trimmed();
    }

    // The package's program, unpacked afresh.
    static QString UnpackedProgram() {
        const QString unpacked = FreshDirectory(BuildPath(QStringLiteral("package-test/unpacked")));
        RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), Package(), unpacked});
        return unpacked + QStringLiteral("/usr/bin/") + ExecutableName;
    }

    static QStringList Contents() {
        QStringList paths;
        const QString listing = RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), Package()});
        for (const QString& line : listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            paths << line.section(QLatin1Char(' '), -1).remove(QRegularExpression(QStringLiteral("^\\./")));
        return paths;
    }
};

TEST_F(DebPackageTest, ControlNamesTheProgramAndItsVersion) {
    EXPECT_EQ(Field(QStringLiteral("Package")), ExecutableName);
    EXPECT_EQ(Field(QStringLiteral("Version")), Version);
    EXPECT_EQ(Field(QStringLiteral("Architecture")),
              RunTool(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).trimmed());
    EXPECT_FALSE(Field(QStringLiteral("Maintainer")).isEmpty());
    EXPECT_TRUE(RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-I"), Package()})
                    .contains(QLatin1String("Description:")));
}

// The package of this system that ships the library of that file name for the
// system's own architecture, as dpkg knows it (libQt6Core.so.6 comes in
// libqt6core6 on Debian 12 and in libqt6core6t64 on Debian 13).
QString PackageShipping(const QString& library) {
    const QString multiarch =
        RunTool(QStringLiteral("dpkg-architecture"), {QStringLiteral("-qDEB_HOST_MULTIARCH")}).trimmed();
    const QString owners = RunTool(QStringLiteral("dpkg-query"),
                                   {QStringLiteral("-S"), QStringLiteral("*/%1/%2").arg(multiarch, library)});
    QStringList packages;
    for (const QString& line : owners.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        packages << line.section(QLatin1Char(':'), 0, 0);
    packages.removeDuplicates();
    if (packages.size() != 1)
        throw std::runtime_error("no one package ships " + library.toStdString() + ": " +
                                 owners.toStdString());
    return packages.first();
}

TEST_F(DebPackageTest, DependsComeFromTheLibrariesTheProgramLinks) {
    const QStringList depends = Field(QStringLiteral("Depends")).split(QStringLiteral(", "));
    // dpkg-shlibdeps names each library package with the least version the binary needs.
    for (const char* library :
         {"libc.so.6", "libQt6Core.so.6", "libQt6Gui.so.6", "libQt6Widgets.so.6", "libjpeg.so.62"}) {
        const QString package = PackageShipping(QString::fromLatin1(library));
        const bool listed = std::any_of(depends.begin(), depends.end(), [&](const QString& depend) {
            return depend.startsWith(package + QStringLiteral(" (>="));
        });
        EXPECT_TRUE(listed) << package.toStdString() << " for " << library << " in "
                            << depends.join(QStringLiteral(", ")).toStdString();
    }
}

TEST_F(DebPackageTest, DriverLibraryIsOnlySuggested) {
    EXPECT_EQ(Field(QStringLiteral("Suggests")), QStringLiteral("libtaldrv1"));
    EXPECT_FALSE(Field(QStringLiteral("Depends")).contains(QLatin1String("libtaldrv")));
}

TEST_F(DebPackageTest, RecommendsQtsWaylandPluginAndPkexec) {
    EXPECT_EQ(Field(QStringLiteral("Recommends")), QStringLiteral("qt6-wayland, pkexec"));
}

TEST_F(DebPackageTest, LintianFindsNoErrorAndNoWarning) {
    const QString report =
        ToolReport(QStringLiteral("lintian"),
                   {QStringLiteral("--fail-on"), QStringLiteral("none"), Package()}, PackageTimeoutMs);
    const QStringList findings =
        report.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^[EW]: ")));
    EXPECT_TRUE(findings.isEmpty()) << report.toStdString();
}

// Debian's own check of a program that runs as root, pedantic and with its
// notes: none of the hardening tags for the helper.
TEST_F(DebPackageTest, LintianFindsTheHelperHardened) {
    const QString report = ToolReport(QStringLiteral("lintian"),
                                      {QStringLiteral("--pedantic"), QStringLiteral("--display-info"),
                                       QStringLiteral("--fail-on"), QStringLiteral("none"), Package()},
                                      PackageTimeoutMs);
    const QStringList hardening =
        report.split(QLatin1Char('\n'))
            .filter(QRegularExpression(
                QStringLiteral("hardening-.*") +
                QRegularExpression::escape(QString::fromUtf8(SettingsConfig::BaudHelperName))));
    EXPECT_TRUE(hardening.isEmpty()) << report.toStdString();
    UnpackedProgram();
    ExpectHardenedProgram(BuildPath(QStringLiteral("package-test/unpacked/usr/")) + HelperPath);
}

// The packaged helper's boot rules run the packaged helper: the tree the
// package is built from installs into /usr.
TEST_F(DebPackageTest, PackagedHelperRunsItselfFromItsRules) {
    UnpackedProgram();
    EXPECT_TRUE(HelperRunsFromItsOwnPath(BuildPath(QStringLiteral("package-test/unpacked/usr/")) + HelperPath,
                                         QStringLiteral("/usr/") + HelperPath))
        << "the package was built from a tree configured for another prefix than /usr";
}

TEST_F(DebPackageTest, PolkitActionNamesThePackagesHelper) {
    UnpackedProgram();
    ExpectActionForHelper(BuildPath(QStringLiteral("package-test/unpacked/usr/")) + ActionFile,
                          QStringLiteral("/usr/") + HelperPath);
}

TEST_F(DebPackageTest, ContainsProgramDesktopEntryMetainfoAndIcons) {
    const QStringList contents = Contents();
    QStringList expected = {QStringLiteral("usr/bin/") + ExecutableName,
                            QStringLiteral("usr/share/applications/") + DesktopFile,
                            QStringLiteral("usr/share/metainfo/") + MetainfoFile,
                            QStringLiteral("usr/share/man/man1/") + ExecutableName + QStringLiteral(".1.gz"),
                            QStringLiteral("usr/share/doc/") + ExecutableName + QStringLiteral("/copyright"),
                            QStringLiteral("usr/share/doc/") + ExecutableName +
                                QStringLiteral("/changelog.gz"),
                            QStringLiteral("usr/" SETTINGS_PRINT_MODULE_DIR "/") + PrintModuleFile};
    for (const int size : IconSizes)
        expected << QStringLiteral("usr/") + IconPath(size);
    expected << QStringLiteral("usr/") + HelperPath << QStringLiteral("usr/") + ActionFile;
    for (const QString& path : expected)
        EXPECT_TRUE(contents.contains(path)) << path.toStdString();
}

TEST_F(DebPackageTest, ProgramInThePackageIsStripped) {
    EXPECT_TRUE(RunTool(QStringLiteral("file"), {UnpackedProgram()}).contains(QLatin1String(", stripped")));
}

TEST_F(DebPackageTest, ProgramFromThePackageRunsOnTheRealDisplay) {
    const QString program = UnpackedProgram();
    ExpectRunsLikeTheBuildTree(
        program, BuildPath(QStringLiteral("package-test/unpacked/usr/share/applications/")) + DesktopFile);
}

} // namespace
