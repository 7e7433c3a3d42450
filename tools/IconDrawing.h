#pragma once

#include <QDir>

namespace BoardPhoto {

// The program's icon: the card in the photograph's colours, with one capped jumper inside a highlight ring.
// Writes src/template/Settings.png (32 pixels, sixteen colours) and the desktop icons of every size below
// packaging/icons under root; false when a file cannot be written.
bool WriteIcons(const QDir& root);

} // namespace BoardPhoto
