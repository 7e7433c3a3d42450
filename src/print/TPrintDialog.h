#pragma once

#include <QDialog>
#include <QPageLayout>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

// The print dialog: a printer of those the server named, or Print to File;
// the paper, the orientation and the number of copies. It asks the server
// nothing itself, so that it never waits for it on the window's thread.
class TPrintDialog : public QDialog {
public:
    struct TChoice {
        QString Printer; // empty for Print to File
        QString File;    // the PDF file for Print to File
        QPageLayout Page;
        int Copies = 1;
    };

    // printers as the server names them; page is the one to start from.
    TPrintDialog(QWidget* parent, const QStringList& printers, const QString& defaultPrinter,
                 const QPageLayout& page);

    TChoice Choice() const;

private:
    void AddPapers(const QPageSize& start);
    void ShowFileRow();
    void Browse();
    bool ToFile() const;

    QPageLayout m_start;
    QComboBox* m_printers;
    QWidget* m_fileRow;
    QLineEdit* m_file;
    QComboBox* m_paper;
    QRadioButton* m_portrait;
    QRadioButton* m_landscape;
    QSpinBox* m_copies;
    QPushButton* m_print;
};
