/*
 * Loads the print module as a Qt plugin on demand and keeps its loader for later calls. Module
 * goes through the candidates of Places, takes the first that is an existing file, and either
 * remembers its loader or reports why it failed; Loaded only looks at the remembered loader. The
 * place override and the loader are function-local statics with no lock around their use. SetPlace
 * therefore matters only until a load has succeeded, since Module then no longer asks Places.
 */
#include "sheet/PrintModuleLoader.h"

#include "config/SettingsConfig.h"
#include "platform/ShippedFile.h"
#include "printmodule/TPrintModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

namespace PrintModuleLoader {

namespace {

QString& SetPlaceValue() {
    static QString place;
    return place;
}

} // namespace

QStringList Places() {
    if (!SetPlaceValue().isEmpty())
        return {SetPlaceValue()};
    const QString file = QString::fromUtf8(SettingsConfig::PrintModuleFile);
    const TShippedFile module =
        TShippedFile::Of(file, QString::fromUtf8(SettingsConfig::PrintModuleInstalledFolder) + u'/' + file);
    return {module.BesideProgram, module.Installed};
}

namespace {

QPluginLoader*& LoadedLoader() {
    static QPluginLoader* loaded = nullptr;
    return loaded;
}

// Why the loader gave no print module, worded to go into a sentence. A
// plugin of another interface loads without an error of Qt's own.
QString LoadFailure(QPluginLoader& loader) {
    if (loader.instance())
        return QStringLiteral("it is a plugin, but not this program's print module");
    QString reason = loader.errorString().trimmed();
    // Print in SheetCommands puts its own full stop after this text, so "not found.." becomes "not
    // found".
    while (reason.endsWith(u'.'))
        reason.chop(1);
    return reason.isEmpty() ? QStringLiteral("the system gave no reason") : reason;
}

} // namespace

TPrintModule* Loaded() {
    return LoadedLoader() ? qobject_cast<TPrintModule*>(LoadedLoader()->instance()) : nullptr;
}

// A failed try leaves the remembered loader null, so the next call searches again. On success
// failure is left as it was.
TPrintModule* Module(QString& failure) {
    QPluginLoader*& loaded = LoadedLoader();
    if (loaded)
        return qobject_cast<TPrintModule*>(loaded->instance());
    const QStringList places = Places();
    for (const QString& place : places) {
        // A relative place would be resolved against the current folder, so it is passed over like
        // a missing file.
        if (!QFileInfo(place).isAbsolute() || !QFileInfo(place).isFile())
            continue;
        // Kept for the program's life: the module's library stays loaded.
        auto* loader = new QPluginLoader(place, QCoreApplication::instance());
        TPrintModule* module = qobject_cast<TPrintModule*>(loader->instance());
        if (module) {
            loaded = loader;
            return module;
        }
        // A file that exists but does not load ends the search; the next place is not tried.
        // LoadFailure reads the loader, so the message is built before the delete.
        failure = QStringLiteral("the print module \"%1\" could not be loaded: %2")
                      .arg(QDir::toNativeSeparators(place), LoadFailure(*loader));
        delete loader;
        return nullptr;
    }
    failure = QStringLiteral("the print module is missing (looked for \"%1\")")
                  .arg(QDir::toNativeSeparators(places.join(QStringLiteral("\", \""))));
    return nullptr;
}

void SetPlace(const QString& absolutePath) {
    SetPlaceValue() = absolutePath;
}

} // namespace PrintModuleLoader
