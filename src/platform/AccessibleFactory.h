#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// Makes windowless controls and their hosts known to screen readers: Qt asks
// this factory before its own for every object it describes.
namespace AccessibleFactory {

QAccessibleInterface* Create(const QString& className, QObject* object);
// Installs Create once; later calls do nothing.
void Install();

} // namespace AccessibleFactory
