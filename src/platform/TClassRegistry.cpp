/*
 * Keeps one table from class name to factory, where registering a name again replaces its factory.
 */
#include "platform/TClassRegistry.h"

#include <QHash>

namespace {
QHash<QString, TClassRegistry::Factory>& Factories() {
    // Built on first use, so a registration during static initialization finds it ready.
    static QHash<QString, TClassRegistry::Factory> factories;
    return factories;
}
} // namespace

void TClassRegistry::Register(const QString& className, Factory factory) {
    Factories().insert(className, std::move(factory));
}

TComponent* TClassRegistry::Create(const QString& className, TComponent* owner) {
    const auto it = Factories().constFind(className);
    return it == Factories().constEnd() ? nullptr : (*it)(owner);
}
