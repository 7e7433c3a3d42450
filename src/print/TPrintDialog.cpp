/*
 * Builds a modal form whose printer box drives the rest: a change there enables or disables the
 * file row and starts a new ask for papers. The paper box is filled twice for a printer, first
 * from a fixed list and then from the answer, if that names any sizes. A running number pairs each
 * answer with its ask, and a flag remembers whether the user picked a paper. Nothing is printed or
 * written here; the caller reads the result from Choice once the dialog is accepted.
 */
#include "print/TPrintDialog.h"

#include "print/TPaperCheck.h"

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

// The papers offered for a printer whose own the server does not report:
// the ones of offices and benches in both the metric and the US world.
constexpr QPageSize::PageSizeId Papers[] = {QPageSize::A4,        QPageSize::Letter, QPageSize::Legal,
                                            QPageSize::A3,        QPageSize::A5,     QPageSize::B5,
                                            QPageSize::Executive, QPageSize::Tabloid};

constexpr int MostCopies = 99;

} // namespace

// The boxes are filled before their signals are connected, so no handler runs on a half-built
// form. The handlers' first run is therefore made by hand at the end.
TPrintDialog::TPrintDialog(QWidget* parent, const QStringList& printers, const QString& defaultPrinter,
                           const QPageLayout& page, std::chrono::milliseconds serverWait)
    : QDialog(parent), m_start(page), m_serverWait(serverWait) {
    // As Qt's print dialog and most desktops' are titled.
    setWindowTitle(QStringLiteral("Print"));
    setObjectName(QStringLiteral("printDialog"));
    m_printers = new QComboBox(this);
    m_printers->setObjectName(QStringLiteral("printers"));
    m_printers->addItems(printers);
    // The item's data tells a printer from Print to File.
    m_printers->addItem(QStringLiteral("Print to File (PDF)"), true);
    // A default that is not in the list gives -1, which becomes 0: the first printer, or Print to
    // File when there are no printers.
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
    OfferCommonPapers();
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
    connect(m_printers, &QComboBox::currentIndexChanged, this, &TPrintDialog::AskForPapers);
    // Qt emits activated only for the user's own action, so refilling the box from code never
    // counts as a choice.
    connect(m_paper, &QComboBox::activated, this, [this] { m_paperChosen = true; });
    connect(m_file, &QLineEdit::textChanged, this, &TPrintDialog::ShowFileRow);
    ShowFileRow();
    AskForPapers();
    setMinimumWidth(420);
}

// Entry i of the box is always entry i of m_papers, which is how the other methods read the choice
// back. With three papers, none equivalent to chosen, a start of 2 selects the third, while -1 or
// 3 selects the first.
void TPrintDialog::OfferPapers(const QList<QPageSize>& papers, const QPageSize& chosen, int start) {
    m_papers = papers;
    const auto same = [&chosen](const QPageSize& paper) { return paper.isEquivalentTo(chosen); };
    int index = int(std::find_if(m_papers.cbegin(), m_papers.cend(), same) - m_papers.cbegin());
    if (index == m_papers.size())
        index = start >= 0 && start < m_papers.size() ? start : 0;
    m_paper->clear();
    for (const QPageSize& paper : std::as_const(m_papers))
        m_paper->addItem(paper.name());
    m_paper->setCurrentIndex(index);
}

void TPrintDialog::OfferCommonPapers() {
    QList<QPageSize> papers;
    for (const QPageSize::PageSizeId id : Papers)
        papers << QPageSize(id);
    // On the first call m_papers is still empty and the starting page's size is used; later calls
    // keep what the box shows.
    const QPageSize chosen =
        m_papers.isEmpty() ? m_start.pageSize() : m_papers.value(m_paper->currentIndex());
    // A size outside the eight fixed ones, such as A6, is added as the ninth, so that going back
    // to this list does not lose it.
    if (std::none_of(papers.cbegin(), papers.cend(),
                     [&chosen](const QPageSize& paper) { return paper.isEquivalentTo(chosen); }))
        papers << chosen;
    OfferPapers(papers, chosen);
}

// The paper box tells, in its property "askingPapers", whether an answer is
// still awaited.
void TPrintDialog::AskForPapers() {
    // If the user moves from one printer to another, the first ask holds 1 and m_asked is 2, so
    // the late answer to the first is dropped. Print to File advances the number too, for the same
    // reason.
    const int asked = ++m_asked;
    OfferCommonPapers();
    if (ToFile()) {
        m_paper->setProperty("askingPapers", false);
        return;
    }
    m_paper->setProperty("askingPapers", true);
    const auto answered = [this, asked](const TPaperCheck::TPapers& papers) {
        if (asked != m_asked)
            return;
        m_paper->setProperty("askingPapers", false);
        if (papers.Sizes.isEmpty())
            return;
        // Taken by value, because OfferPapers replaces the list it comes from. A paper the user
        // picked stays if this printer has an equivalent, else the printer's default is selected;
        // without a pick, the default wins even over the starting page's size.
        const QPageSize chosen = m_papers.value(m_paper->currentIndex());
        if (m_paperChosen)
            OfferPapers(papers.Sizes, chosen, papers.Default);
        else
            OfferPapers(papers.Sizes, papers.Sizes.value(papers.Default, chosen), papers.Default);
    };
    TPaperCheck::Ask(this, m_printers->currentText(), m_serverWait, answered);
}

// Only the Print to File item carries data; a printer's item yields an empty variant, which reads
// as false, whatever the printer is called.
bool TPrintDialog::ToFile() const {
    return m_printers->currentData().toBool();
}

void TPrintDialog::ShowFileRow() {
    m_fileRow->setEnabled(ToFile());
    // A file name of blanks alone counts as none, matching the trimming in Choice.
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
    // Applies to names entered in the file dialog: "sheet" comes back as "sheet.pdf". A path typed
    // straight into the row gets no suffix.
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_file->setText(dialog.selectedFiles().constFirst());
}

// Fills either File or Printer; the caller takes an empty Printer to mean a file.
TPrintDialog::TChoice TPrintDialog::Choice() const {
    TChoice choice;
    if (ToFile())
        choice.File = m_file->text().trimmed();
    else
        choice.Printer = m_printers->currentText();
    // Starting from the given page carries over what the form does not ask about, such as its
    // units.
    choice.Page = m_start;
    choice.Page.setPageSize(m_papers.value(m_paper->currentIndex(), m_start.pageSize()));
    choice.Page.setOrientation(m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    choice.Copies = m_copies->value();
    return choice;
}
