/*
 * Finds the widget to put controls in; the result is null for a component that is neither form nor
 * widget.
 */
#include "platform/ControlParent.h"

#include "platform/TForm.h"

QWidget* ControlParent(TComponent* parent) {
    if (auto* form = dynamic_cast<TForm*>(parent))
        return form->ClientArea();
    return dynamic_cast<QWidget*>(parent);
}
