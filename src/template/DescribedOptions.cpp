/*
 * Turns the XML of the form description into a tree of objects, then walks that tree to pair
 * settings highlights with the combo boxes of the panels they refer to. A highlight may name a
 * panel that comes later in the document, so the whole tree is read and indexed by name before
 * options are collected. The index merely points into the tree, which must outlive it; the
 * returned options hold their own strings.
 */
#include "template/DescribedOptions.h"

#include "SetupCtrls/TitleNames.h"
#include "template/MainFormDescription.h"

#include <QHash>
#include <QXmlStreamReader>
#include <memory>

namespace DescribedOptions {

namespace {

// An object of the description with what the options need of it.
struct TObject {
    QString Class;
    QString Name;
    QHash<QString, QString> Values;    // property name to its text or the object it refers to
    QHash<QString, QStringList> Lists; // property name to its items
    std::vector<std::unique_ptr<TObject>> Children;
};

// Expects the reader on the property's start tag and leaves it on the matching end tag.
void ReadProperty(QXmlStreamReader& reader, TObject& object) {
    const QString name = reader.attributes().value(QLatin1String("name")).toString();
    if (reader.attributes().hasAttribute(QLatin1String("ref")))
        object.Values.insert(name, reader.attributes().value(QLatin1String("ref")).toString());
    QString text;
    QStringList items;
    while (reader.readNext() != QXmlStreamReader::EndElement || reader.name() != QLatin1String("property")) {
        // A truncated or malformed document never delivers the end tag, and without this check the
        // loop would not finish.
        if (reader.atEnd())
            return;
        if (reader.isCharacters())
            text += reader.text();
        else if (reader.isStartElement() && reader.name() == QLatin1String("item"))
            items << reader.readElementText();
    }
    // Items win over the text around them, and a value already taken from ref is not overwritten
    // by text.
    if (!items.isEmpty())
        object.Lists.insert(name, items);
    else if (!object.Values.contains(name))
        object.Values.insert(name, text);
}

std::unique_ptr<TObject> ReadObject(QXmlStreamReader& reader) {
    auto object = std::make_unique<TObject>();
    object->Class = reader.attributes().value(QLatin1String("class")).toString();
    object->Name = reader.attributes().value(QLatin1String("name")).toString();
    while (!reader.atEnd()) {
        reader.readNext();
        // The recursive call consumes a child through its end tag, so an object end tag seen here
        // closes this object.
        if (reader.isEndElement() && reader.name() == QLatin1String("object"))
            break;
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QLatin1String("object"))
            object->Children.push_back(ReadObject(reader));
        else if (reader.name() == QLatin1String("property"))
            ReadProperty(reader, *object);
        else
            reader.skipCurrentElement();
    }
    return object;
}

void Index(const TObject& object, QHash<QString, const TObject*>& byName) {
    // Inserting replaces, so of several objects with one name the last in document order is found.
    byName.insert(object.Name, &object);
    for (const auto& child : object.Children)
        Index(*child, byName);
}

// The first combo box directly on the panel, as the main window finds it.
const TObject* PanelBox(const TObject& panel) {
    for (const auto& child : panel.Children)
        if (child->Class == QLatin1String("TComboBox"))
            return child.get();
    return nullptr;
}

// A highlight is a settings highlight unless its description says otherwise.
bool IsSettingsHighlight(const TObject& object) {
    return object.Class == QLatin1String("TBoardHighlight") &&
           object.Values.value(QStringLiteral("HighlightType"), QStringLiteral("htSettings")) ==
               QLatin1String("htSettings");
}

void CollectOptions(const TObject& object, const QHash<QString, const TObject*>& byName, QStringList& titles,
                    std::vector<TOption>& options) {
    for (const auto& child : object.Children) {
        if (!IsSettingsHighlight(*child)) {
            CollectOptions(*child, byName, titles, options);
            continue;
        }
        const QString title = child->Values.value(QStringLiteral("Title"));
        const TObject* panel = byName.value(child->Values.value(QStringLiteral("RadioPanel")));
        const TObject* box = panel ? PanelBox(*panel) : nullptr;
        // A title is recorded only once a box is found. If the first of two highlights titled
        // "Clock" names no panel and the second names one with a box, the second supplies the
        // option; a third is then skipped as a duplicate.
        if (!box || titles.contains(title))
            continue;
        titles << title;
        options.push_back(
            {TitleNames::StripAmpersands(title), box->Name, box->Lists.value(QStringLiteral("Items"))});
    }
}

} // namespace

std::vector<TOption> Read(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    while (!reader.atEnd() && !(reader.readNext() == QXmlStreamReader::StartElement))
        ;
    // Input that is empty, fails before its first element or has another root element gives no
    // options rather than an error.
    if (reader.atEnd() || reader.name() != QLatin1String("object"))
        return {};
    const std::unique_ptr<TObject> root = ReadObject(reader);
    QHash<QString, const TObject*> byName;
    Index(*root, byName);
    QStringList titles;
    std::vector<TOption> options;
    CollectOptions(*root, byName, titles, options);
    return options;
}

std::vector<TOption> Read() {
    return Read(MainFormDescription());
}

} // namespace DescribedOptions
