#pragma once

#include <QString>
#include <functional>

class TComponent;

// Creates components by class name for the form reader.
class TClassRegistry {
public:
    using Factory = std::function<TComponent*(TComponent* owner)>;

    static void Register(const QString& className, Factory factory);
    template <class T> static void Register() {
        Register(QString::fromLatin1(T::staticMetaObject.className()),
                 [](TComponent* owner) { return new T(owner); });
    }
    // A new component of the class, or nullptr for an unknown class.
    static TComponent* Create(const QString& className, TComponent* owner);
};
