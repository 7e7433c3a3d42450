#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// Makes windowless controls and their hosts known to screen readers: Qt asks
// this factory before its own for every object it describes.
namespace AccessibleFactory {

QAccessibleInterface* Create(const QString& className, QObject* object);
// Installs Create, and the labels' names for their buddies
// (TBuddyLabelNames), once; later calls do nothing. Needs the application.
void Install();

} // namespace AccessibleFactory
