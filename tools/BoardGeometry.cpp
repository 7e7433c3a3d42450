/*
 * Reads the size of the board image and the places of its highlights from an XML form description.
 * ReadObject turns the nested elements into a tree, FindByClass picks the board from it, and Read
 * copies out what is wanted, after which the tree is dropped. An unreadable file, a missing board
 * or a missing number ends in std::runtime_error.
 */
#include "BoardGeometry.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace BoardPhoto {
namespace {

struct TFormObject {
    QString Class;
    QString Name;
    QHash<QString, QString> Properties;
    std::vector<TFormObject> Children;
};

// Expects the reader on the start of an object element and leaves it at the matching end. Each
// branch must consume its element whole, or the loop would lose its level of nesting. A syntax
// error ends the loops early with a partial tree, so the caller has to check hasError.
TFormObject ReadObject(QXmlStreamReader& xml) {
    TFormObject object;
    object.Class = xml.attributes().value(QStringLiteral("class")).toString();
    object.Name = xml.attributes().value(QStringLiteral("name")).toString();
    while (xml.readNextStartElement()) {
        if (xml.name() == QStringLiteral("object")) {
            object.Children.push_back(ReadObject(xml));
        } else if (xml.name() == QStringLiteral("property")) {
            const QString name = xml.attributes().value(QStringLiteral("name")).toString();
            object.Properties.insert(name, xml.readElementText(QXmlStreamReader::IncludeChildElements));
        } else {
            xml.skipCurrentElement();
        }
    }
    return object;
}

// Searches depth first, the object itself before its children, so the first match in document
// order wins. The pointer leads into the tree and lasts as long as that does.
const TFormObject* FindByClass(const TFormObject& object, const QString& className) {
    if (object.Class == className)
        return &object;
    for (const TFormObject& child : object.Children)
        if (const TFormObject* found = FindByClass(child, className))
            return found;
    return nullptr;
}

int IntegerProperty(const TFormObject& object, const QString& name) {
    // A missing property yields an empty string, which fails to convert just as a word would, so
    // both end in the exception.
    bool ok = false;
    const int value = object.Properties.value(name).toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("%1 has no whole number %2 in the form description")
                                     .arg(object.Name, name)
                                     .toStdString());
    return value;
}

QRectF BoundsOf(const TFormObject& object) {
    return QRectF(
        IntegerProperty(object, QStringLiteral("Left")), IntegerProperty(object, QStringLiteral("Top")),
        IntegerProperty(object, QStringLiteral("Width")), IntegerProperty(object, QStringLiteral("Height")));
}

} // namespace

TBoardGeometry TBoardGeometry::Read(const QString& formFile) {
    QFile file(formFile);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("cannot read %1: %2").arg(formFile, file.errorString()).toStdString());
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != QStringLiteral("object"))
        throw std::runtime_error(QStringLiteral("%1 is no form description").arg(formFile).toStdString());
    const TFormObject form = ReadObject(xml);
    if (xml.hasError())
        throw std::runtime_error(QStringLiteral("%1: %2").arg(formFile, xml.errorString()).toStdString());
    const TFormObject* board = FindByClass(form, QStringLiteral("TBoardImage"));
    if (board == nullptr)
        throw std::runtime_error(QStringLiteral("%1 has no board image").arg(formFile).toStdString());
    TBoardGeometry geometry;
    geometry.m_viewSize = BoundsOf(*board).size();
    // Just direct children count; a highlight nested deeper would be left out.
    for (const TFormObject& child : board->Children)
        if (child.Class == QStringLiteral("TBoardHighlight"))
            geometry.m_highlights.push_back({child.Name, BoundsOf(child)});
    return geometry;
}

QRectF TBoardGeometry::Highlight(const QString& name) const {
    const auto found = std::find_if(m_highlights.begin(), m_highlights.end(),
                                    [&](const THighlightPlace& place) { return place.Name == name; });
    if (found == m_highlights.end())
        throw std::runtime_error(
            QStringLiteral("the board image has no highlight %1").arg(name).toStdString());
    return found->Bounds;
}

} // namespace BoardPhoto
