#pragma once

#include "platform/TForm.h"

#include <QByteArray>
#include <QSize>

class QTextEdit;
class TButton;
class TLabel;

// The help window: a title, the help text as rich text, and a Start button
// that hides the window and starts the guided walk on the board image. It is
// owned by the main window and placed centred over it when first shown.
class THelpForm : public TForm {
    Q_OBJECT
public:
    // Builds the window for host, the main window, with the help text in RTF.
    THelpForm(TForm* host, const QByteArray& helpRtf);

    QTextEdit* HelpRich = nullptr;
    TLabel* HelpLabel = nullptr;
    // The window has no close button; the field stays empty.
    TButton* CloseButton = nullptr;
    TButton* StartButton = nullptr;

    void StartButtonClick(TComponent* Sender);

    // The client size the window takes on a screen of size screenSize: its
    // designed size times the smaller of width / 800 and height / 450 (never
    // below 1), each side rounded to the nearest, halves to the even one.
    static QSize ScaledClientSize(QSize designSize, QSize screenSize);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildTitle(int width);
    void BuildText(const QByteArray& helpRtf);
    void BuildStartButton();
    void DescribeForScreenReaders();
    void LayOut();
    void CenterOverMainWindow();

    bool m_placed = false;
};
