#pragma once

#include <QDialog>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <chrono>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

// The print dialog: a printer of those the server named, or Print to File;
// the paper, the orientation and the number of copies. The papers offered
// are the chosen printer's own, asked on a thread of their own (at most
// serverWait) so that the dialog never waits for the server; until they
// come, and where the server reports none, a fixed list of common ones.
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
                 const QPageLayout& page, std::chrono::milliseconds serverWait);

    TChoice Choice() const;

private:
    // Offers papers, choosing the one equivalent to chosen, else start's
    // index, else the first.
    void OfferPapers(const QList<QPageSize>& papers, const QPageSize& chosen, int start = -1);
    void OfferCommonPapers();
    void AskForPapers();
    void ShowFileRow();
    void Browse();
    bool ToFile() const;

    QPageLayout m_start;
    std::chrono::milliseconds m_serverWait;
    QList<QPageSize> m_papers;  // those the paper box offers, in its order
    int m_asked = 0;            // tells the answer of the last ask from earlier ones
    bool m_paperChosen = false; // the user chose a paper: an answer keeps it
    QComboBox* m_printers;
    QWidget* m_fileRow;
    QLineEdit* m_file;
    QComboBox* m_paper;
    QRadioButton* m_portrait;
    QRadioButton* m_landscape;
    QSpinBox* m_copies;
    QPushButton* m_print;
};
