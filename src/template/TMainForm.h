#pragma once

#include "platform/TForm.h"

#include <QHash>

class TBoardImage;
class TMainMenu;

// The program's main window, built from its form description.
class TMainForm : public TForm {
    Q_OBJECT
public:
    explicit TMainForm(TComponent* owner = nullptr);
    ~TMainForm() override;

    // Shows the window maximized to the desktop's work area.
    void ShowMaximized();

    TMainMenu* MainMenu1 = nullptr;
    TBoardImage* BoardImage1 = nullptr;

    void Exit2Click(TComponent* Sender);
    void FormCreate(TComponent* Sender);

private:
    // The object of the form description with that name; it must exist.
    template <class T> T* Field(const char* name) const;
    TNotifyEvent Handler(const QString& name);
};
