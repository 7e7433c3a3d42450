#include "print/TPrintDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The papers offered for every printer: the ones of offices and benches in
// both the metric and the US world.
constexpr QPageSize::PageSizeId Papers[] = {QPageSize::A4,     QPageSize::Letter, QPageSize::Legal,
                                            QPageSize::A3,     QPageSize::A5,     QPageSize::B5,
                                            QPageSize::Executive, QPageSize::Tabloid};

constexpr int MostCopies = 99;

} // namespace

TPrintDialog::TPrintDialog(QWidget* parent, const QStringList& printers, const QString& defaultPrinter,
                           const QPageLayout& page)
    : QDialog(parent), m_start(page) {
    // As Qt's print dialog and most desktops' are titled.
    setWindowTitle(QStringLiteral("Print"));
    setObjectName(QStringLiteral("printDialog"));
    m_printers = new QComboBox(this);
    m_printers->setObjectName(QStringLiteral("printers"));
    m_printers->addItems(printers);
    // The item's data tells a printer from Print to File.
    m_printers->addItem(QStringLiteral("Print to File (PDF)"), true);
    m_printers->setCurrentIndex(std::max(0, int(printers.indexOf(defaultPrinter))));

    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("filename"));
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), this);
    m_fileRow = new QWidget(this);
    auto* fileLayout = new QHBoxLayout(m_fileRow);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    fileLayout->addWidget(m_file);
    fileLayout->addWidget(browse);

    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("pageSizeCombo"));
    AddPapers(page.pageSize());
    m_portrait = new QRadioButton(QStringLiteral("P&ortrait"), this);
    m_portrait->setObjectName(QStringLiteral("portrait"));
    m_landscape = new QRadioButton(QStringLiteral("&Landscape"), this);
    m_landscape->setObjectName(QStringLiteral("landscape"));
    (page.orientation() == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);
    orientation->addStretch();
    m_copies = new QSpinBox(this);
    m_copies->setObjectName(QStringLiteral("copies"));
    m_copies->setRange(1, MostCopies);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("P&rinter:"), m_printers);
    form->addRow(QStringLiteral("&File:"), m_fileRow);
    form->addRow(QStringLiteral("P&aper:"), m_paper);
    form->addRow(QStringLiteral("Orientation:"), orientation);
    form->addRow(QStringLiteral("Cop&ies:"), m_copies);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_print = buttons->addButton(QStringLiteral("&Print"), QDialogButtonBox::AcceptRole);
    m_print->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, &TPrintDialog::Browse);
    connect(m_printers, &QComboBox::currentIndexChanged, this, &TPrintDialog::ShowFileRow);
    connect(m_file, &QLineEdit::textChanged, this, &TPrintDialog::ShowFileRow);
    ShowFileRow();
    setMinimumWidth(420);
}

void TPrintDialog::AddPapers(const QPageSize& start) {
    for (const QPageSize::PageSizeId id : Papers)
        m_paper->addItem(QPageSize::name(id), int(id));
    int index = m_paper->findData(int(start.id()));
    if (index < 0) {
        m_paper->addItem(start.name(), int(start.id()));
        index = m_paper->count() - 1;
    }
    m_paper->setCurrentIndex(index);
}

bool TPrintDialog::ToFile() const {
    return m_printers->currentData().toBool();
}

void TPrintDialog::ShowFileRow() {
    m_fileRow->setEnabled(ToFile());
    m_print->setEnabled(!ToFile() || !m_file->text().trimmed().isEmpty());
}

void TPrintDialog::Browse() {
    QString start = m_file->text();
    if (start.isEmpty())
        start = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                    .filePath(QStringLiteral("settings-sheet.pdf"));
    QFileDialog dialog(this, QStringLiteral("Print to File"), start, QStringLiteral("PDF files (*.pdf)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_file->setText(dialog.selectedFiles().constFirst());
}

TPrintDialog::TChoice TPrintDialog::Choice() const {
    TChoice choice;
    if (ToFile())
        choice.File = m_file->text().trimmed();
    else
        choice.Printer = m_printers->currentText();
    choice.Page = m_start;
    choice.Page.setPageSize(QPageSize(QPageSize::PageSizeId(m_paper->currentData().toInt())));
    choice.Page.setOrientation(m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    choice.Copies = m_copies->value();
    return choice;
}
