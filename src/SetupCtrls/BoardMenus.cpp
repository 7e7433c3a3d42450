#include "SetupCtrls/BoardMenus.h"

#include "platform/TComponent.h"
#include "platform/TMainMenu.h"
#include "platform/TMenuItem.h"

namespace BoardMenus {

QString CategoryCaption(THighlightType type) {
    switch (type) {
    case htOptions:
        return QStringLiteral("&Options");
    case htCalibration:
        return QStringLiteral("&Calibration");
    case htSettings:
        break;
    }
    return QStringLiteral("&Settings");
}

QString CategoryStem(THighlightType type) { return CategoryCaption(type).remove(QLatin1Char('&')); }

QStringList CaptionsAfter(THighlightType type) {
    switch (type) {
    case htOptions:
        return {QStringLiteral("&Help")};
    case htCalibration:
        return {QStringLiteral("&Options"), QStringLiteral("&Help")};
    case htSettings:
        break;
    }
    return {QStringLiteral("&Calibration"), QStringLiteral("&Options"), QStringLiteral("&Help")};
}

QString UniqueName(const TComponent& owner, const QString& stem) {
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (!owner.FindComponent(name))
            return name;
    }
}

TMenuItem* TItemPlace::Item() const { return Category ? Category->Items()[Index] : nullptr; }

TItemPlace FindGroupItem(const TMainMenu& menu, THighlightType type, const QString& title) {
    const QString caption = CategoryCaption(type);
    for (TMenuItem* category : menu.Items()) {
        if (category->Caption() != caption)
            continue;
        for (int i = 0; i < category->Count(); ++i)
            if (category->Items()[i]->Caption() == title)
                return {category, i};
    }
    return {};
}

} // namespace BoardMenus
