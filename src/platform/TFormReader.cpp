/*
 * Builds a tree of components from XML in a single forward pass. ReadObject recurses through
 * nested objects, creating each child and attaching it before its properties and events are
 * applied. Property text is converted according to the type that the Qt meta-object declares.
 * References wait in a list until the pass is over, since their targets may come later. Loading
 * ends only after that, for the created components and then for the root. The first problem stops
 * the work with an EFormError.
 */
#include "platform/TFormReader.h"

#include "platform/PlatformTypes.h"
#include "platform/TClassRegistry.h"

#include <QFile>
#include <QMetaProperty>
#include <QWidget>
#include <QXmlStreamReader>
#include <vector>

namespace {

// Bounds the recursion of ReadObject. The root has depth 0, so 32 levels below it are accepted and
// the next one fails.
constexpr int MaxDepth = 32;

// A property that points at another object, kept until all objects exist. The line is stored
// because the XML reader has moved on by the time the reference is resolved.
struct PendingReference {
    TComponent* Component;
    QString Property;
    QString Target;
    qint64 Line;
};

// The content of one property before its type is considered: its plain text, its item elements or
// the bytes of a resource. HasData tells an empty resource from no resource at all.
struct RawValue {
    QString Text;
    QStringList Items;
    QByteArray Data;
    bool HasData = false;
};

// An unknown name is no error here: Convert then tries the text as a number. Names are
// case-sensitive.
std::optional<TColor> NamedColor(const QString& name) {
    static const QHash<QString, TColor> colors = {
        {QStringLiteral("clBlack"), clBlack},
        {QStringLiteral("clMaroon"), clMaroon},
        {QStringLiteral("clGray"), clGray},
        {QStringLiteral("clYellow"), clYellow},
        {QStringLiteral("clWhite"), clWhite},
        {QStringLiteral("clBtnFace"), clBtnFace},
        {QStringLiteral("clWindowText"), clWindowText},
    };
    const auto it = colors.constFind(name);
    return it == colors.constEnd() ? std::nullopt : std::optional<TColor>(*it);
}

// Serves one description, once. It keeps references to the root and the handler lookup, so both
// must outlive it.
class Reader {
public:
    Reader(const QByteArray& description, TComponent& root, const TFormReader::HandlerLookup& handlers)
        : m_xml(description), m_root(root), m_handlers(handlers) {}

    void Run() {
        m_root.BeginLoading();
        // Empty input or input that is not XML fails here too, as no start element is found.
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("object"))
            Fail(QStringLiteral("the description must start with an object"));
        ReadObject(nullptr, 0);
        // Must come before the EndLoading calls, so that components finish loading with their
        // references already set.
        ResolveReferences();
        // Creation order puts a parent before the children nested in it; the root comes last.
        for (TComponent* component : m_created)
            component->EndLoading();
        m_root.EndLoading();
    }

private:
    // Reports the reader's current line, so it suits only errors found while reading.
    // ResolveReferences builds its own message from the stored line.
    [[noreturn]] void Fail(const QString& what) const {
        throw EFormError(
            QStringLiteral("Form description, line %1: %2").arg(m_xml.lineNumber()).arg(what).toStdString());
    }

    QString Describe(TComponent* component) const {
        return QStringLiteral("%1 (%2)").arg(component->Name(), component->ClassName());
    }

    // Expects the reader on the object's start tag and leaves it on the matching end tag. A null
    // parent stands for the root, which the caller supplies and which is therefore checked and
    // named rather than created.
    void ReadObject(TComponent* parent, int depth) {
        if (depth > MaxDepth)
            Fail(QStringLiteral("objects are nested too deeply"));
        // The attributes belong to the current start tag, so they are read before the loop moves
        // the reader.
        const QString className = m_xml.attributes().value(QLatin1String("class")).toString();
        const QString name = m_xml.attributes().value(QLatin1String("name")).toString();
        TComponent* component = parent ? CreateChild(className, name, parent) : &m_root;
        if (!parent) {
            if (className != m_root.ClassName())
                Fail(QStringLiteral("the root object is of class \"%1\", not \"%2\"")
                         .arg(className, m_root.ClassName()));
            m_root.SetName(name);
        }
        // Ends at this object's own end tag, which works only if each branch consumes its element
        // completely.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("property"))
                ReadProperty(component);
            else if (m_xml.name() == QLatin1String("event"))
                ReadEvent(component);
            else if (m_xml.name() == QLatin1String("object"))
                ReadObject(component, depth + 1);
            else
                Fail(QStringLiteral("unexpected element \"%1\"").arg(m_xml.name()));
        }
        // The loop also stops on malformed XML, which looks the same as a normal end until the
        // error is tested.
        if (m_xml.hasError())
            Fail(m_xml.errorString());
    }

    TComponent* CreateChild(const QString& className, const QString& name, TComponent* parent) {
        // References find their targets by name, so a name may be used once. Objects without a
        // name are exempt and cannot be referred to.
        if (!name.isEmpty() && m_root.FindComponent(name))
            Fail(QStringLiteral("a second object named \"%1\"").arg(name));
        // The root is passed as owner whatever the nesting; the visual parent is set separately
        // below.
        TComponent* component = TClassRegistry::Create(className, &m_root);
        if (!component)
            Fail(QStringLiteral("unknown class \"%1\"").arg(className));
        m_created.push_back(component);
        // Loading starts before the name, the parent and the properties are set, so the
        // component's setters can tell that it is still being read.
        component->BeginLoading();
        component->SetName(name);
        component->SetParentComponent(parent);
        KeepWithRoot(component);
        return component;
    }

    // Every object read dies with the root, also one that found no parent.
    void KeepWithRoot(TComponent* component) {
        QObject* object = component->Object();
        // Attaching to the parent may already have given the object a Qt parent, which then
        // deletes it.
        if (object->parent())
            return;
        // QObject::setParent is not virtual, and a widget has to go through QWidget's own version.
        if (auto* widget = qobject_cast<QWidget*>(object))
            widget->setParent(qobject_cast<QWidget*>(m_root.Object()));
        else
            object->setParent(m_root.Object());
    }

    void ReadProperty(TComponent* component) {
        // A copy, because the reader's attributes change as soon as it advances.
        const QXmlStreamAttributes attributes = m_xml.attributes();
        const QString name = attributes.value(QLatin1String("name")).toString();
        if (attributes.hasAttribute(QLatin1String("ref"))) {
            // The target may not have been read yet. The line number is taken before the element
            // is skipped, so it points at the property.
            m_references.push_back(
                {component, name, attributes.value(QLatin1String("ref")).toString(), m_xml.lineNumber()});
            m_xml.skipCurrentElement();
            return;
        }
        RawValue raw;
        if (attributes.hasAttribute(QLatin1String("resource"))) {
            raw.Data = ReadResource(attributes.value(QLatin1String("resource")).toString());
            raw.HasData = true;
            m_xml.skipCurrentElement();
        } else {
            ReadContent(raw);
        }
        Apply(component, name, raw);
    }

    QByteArray ReadResource(const QString& path) const {
        // Only resources built into the program, never a file of the system.
        QFile file(path);
        // The prefix is tested first, so a path such as "board.jpg" fails without being opened.
        if (!path.startsWith(QLatin1String(":/")) || !file.open(QIODevice::ReadOnly))
            Fail(QStringLiteral("no embedded resource \"%1\"").arg(path));
        return file.readAll();
    }

    // Consumes everything up to the property's end tag. Text may arrive in several pieces, for
    // instance around a comment, so it is appended. Two item elements holding a and b give the
    // list a, b; the white space between them ends up in Text, which a list property ignores.
    void ReadContent(RawValue& raw) {
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::Characters:
                raw.Text += m_xml.text();
                break;
            case QXmlStreamReader::StartElement:
                if (m_xml.name() != QLatin1String("item"))
                    Fail(QStringLiteral("unexpected element \"%1\" in a property").arg(m_xml.name()));
                // Also consumes the item's end tag, so the next EndElement seen in this loop is
                // that of the property.
                raw.Items << m_xml.readElementText();
                break;
            case QXmlStreamReader::EndElement:
                return;
            default:
                break;
            }
        }
        // Reached only when the input breaks off or is malformed, as a complete property returns
        // from inside the loop.
        Fail(m_xml.hasError() ? m_xml.errorString() : QStringLiteral("unexpected end"));
    }

    // A property declared by the class wins; the built-in geometry names are tried only when there
    // is none. "Width" on a TForm therefore runs SetWidth and means the outer width, while on a
    // widget that does not declare it, it becomes a plain resize.
    void Apply(TComponent* component, const QString& name, const RawValue& raw) {
        QObject* object = component->Object();
        const int index = object->metaObject()->indexOfProperty(name.toLatin1().constData());
        if (index < 0) {
            if (ApplyWidgetProperty(qobject_cast<QWidget*>(object), name, raw.Text))
                return;
            Fail(QStringLiteral("unknown property \"%1\" of %2").arg(name, Describe(component)));
        }
        const QMetaProperty property = object->metaObject()->property(index);
        // Convert runs only for a writable property and throws its own, more exact message for bad
        // text. This failure covers read-only properties and values that the property's type does
        // not accept.
        if (!property.isWritable() || !property.write(object, Convert(property, raw)))
            Fail(QStringLiteral("property \"%1\" of %2 cannot take this value")
                     .arg(name, Describe(component)));
    }

    // Position, size and tab order of a standard control.
    bool ApplyWidgetProperty(QWidget* widget, const QString& name, const QString& text) {
        // The positions in this list are the case numbers of the switch below, so both must change
        // together.
        static const QStringList geometry = {QStringLiteral("Left"), QStringLiteral("Top"),
                                             QStringLiteral("Width"), QStringLiteral("Height"),
                                             QStringLiteral("TabOrder")};
        const qsizetype which = geometry.indexOf(name);
        // Returning false lets Apply report an unknown property, also for components that are not
        // widgets.
        if (!widget || which < 0)
            return false;
        const int value = ToInt(text);
        switch (which) {
        case 0:
            // Each case keeps the other coordinate or dimension, so the four properties may come
            // in any order.
            widget->move(value, widget->y());
            break;
        case 1:
            widget->move(widget->x(), value);
            break;
        case 2:
            widget->resize(value, widget->height());
            break;
        case 3:
            widget->resize(widget->width(), value);
            break;
        default:
            // The class declares no TabOrder, or Apply would have written it directly, so Qt
            // stores the number as a dynamic property.
            widget->setProperty("TabOrder", value);
            break;
        }
        return true;
    }

    // Accepts a decimal number with white space around it: " 12 " gives 12, while "12px", empty
    // text and 3000000000, which overflows an int, all fail.
    int ToInt(const QString& text) const {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        if (!ok)
            Fail(QStringLiteral("\"%1\" is not a whole number").arg(text));
        return value;
    }

    QVariant Convert(const QMetaProperty& property, const RawValue& raw) const {
        if (property.isEnumType())
            return ToEnum(property.enumerator(), raw.Text);
        switch (property.metaType().id()) {
        case QMetaType::Bool:
            // The match is exact: "true" or a value with spaces around it is refused, so that a
            // misspelling does not quietly turn into False.
            if (raw.Text != QLatin1String("True") && raw.Text != QLatin1String("False"))
                Fail(QStringLiteral("\"%1\" is not True or False").arg(raw.Text));
            return raw.Text == QLatin1String("True");
        case QMetaType::Int:
            // The meta-object sees a colour as an ordinary int, so every int property accepts
            // colour names as well as numbers.
            if (const auto color = NamedColor(raw.Text))
                return *color;
            return ToInt(raw.Text);
        case QMetaType::QString:
            return raw.Text;
        case QMetaType::QStringList:
            return raw.Items;
        case QMetaType::QByteArray:
            // Tests the flag and not the size, so an empty resource is accepted while text written
            // in the element is refused.
            if (!raw.HasData)
                Fail(QStringLiteral("property \"%1\" needs an embedded resource")
                         .arg(QLatin1String(property.name())));
            return raw.Data;
        default:
            Fail(QStringLiteral("property \"%1\" cannot be read from a description")
                     .arg(QLatin1String(property.name())));
        }
    }

    // Turns key names into the number behind them. For a flag type, "A, B" becomes "A|B", and with
    // A = 1 and B = 4 the result is 5. Other enums take exactly one key.
    QVariant ToEnum(const QMetaEnum& enumeration, const QString& text) const {
        bool ok = false;
        int value = 0;
        if (enumeration.isFlag()) {
            QString keys = text;
            keys.replace(QLatin1Char(','), QLatin1Char('|')).remove(QLatin1Char(' '));
            // An empty set is valid and means 0, so it does not go through the key lookup.
            value =
                keys.isEmpty() ? (ok = true, 0) : enumeration.keysToValue(keys.toLatin1().constData(), &ok);
        } else {
            value = enumeration.keyToValue(text.trimmed().toLatin1().constData(), &ok);
        }
        if (!ok)
            Fail(QStringLiteral("\"%1\" is not a value of %2").arg(text, QLatin1String(enumeration.name())));
        return value;
    }

    void ReadEvent(TComponent* component) {
        const QString name = m_xml.attributes().value(QLatin1String("name")).toString();
        const QString handlerName = m_xml.attributes().value(QLatin1String("handler")).toString();
        // The names were copied above, since this moves the reader past the event. Anything inside
        // the element is ignored.
        m_xml.skipCurrentElement();
        // Without a lookup function each handler counts as unknown, so a description with events
        // needs one.
        const TNotifyEvent handler = m_handlers ? m_handlers(handlerName) : TNotifyEvent();
        if (!handler)
            Fail(QStringLiteral("unknown handler \"%1\"").arg(handlerName));
        if (!component->SetEvent(name, handler))
            Fail(QStringLiteral("unknown event \"%1\" of %2").arg(name, Describe(component)));
    }

    void ResolveReferences() {
        for (const PendingReference& reference : m_references) {
            // The root is compared by name first, so objects can refer to the root itself.
            TComponent* target =
                reference.Target == m_root.Name() ? &m_root : m_root.FindComponent(reference.Target);
            QObject* object = reference.Component->Object();
            const int index =
                object->metaObject()->indexOfProperty(reference.Property.toLatin1().constData());
            const QString where = QStringLiteral("Form description, line %1: ").arg(reference.Line);
            if (!target)
                throw EFormError(
                    (where + QStringLiteral("unknown object \"%1\"").arg(reference.Target)).toStdString());
            // The target is passed as a QObject pointer, which Qt casts to the property's own
            // pointer type. A target of the wrong class makes the write fail, and so leads to the
            // error below.
            if (index < 0 ||
                !object->metaObject()->property(index).write(object, QVariant::fromValue(target->Object())))
                throw EFormError(
                    (where + QStringLiteral("property \"%1\" of %2 cannot refer to %3")
                                 .arg(reference.Property, Describe(reference.Component), Describe(target)))
                        .toStdString());
        }
    }

    QXmlStreamReader m_xml;
    TComponent& m_root;
    const TFormReader::HandlerLookup& m_handlers;
    // In document order and without the root, which Run handles separately.
    std::vector<TComponent*> m_created;
    std::vector<PendingReference> m_references;
};

} // namespace

// Nothing is rolled back on an EFormError: the root keeps the name, objects and properties it
// received before the failure.
void TFormReader::Read(const QByteArray& description, TComponent& root, const HandlerLookup& handlers) {
    Reader(description, root, handlers).Run();
}
