#pragma once

class QWidget;
class TComponent;

// The widget that holds the controls of a parent component: a form's client
// area, or the parent control itself.
QWidget* ControlParent(TComponent* parent);
