// The floor for the start-up benchmark: a plain Qt program that shows what the
// program shows at start-up, built the ordinary way with Qt's own widgets. A
// maximized window with the same menu bar in the same font, the bold header
// line and the board photograph (decoded by Qt's image reader) drawn centred
// at 600 x 542; 100 ms after its first paint, a stay-on-top help window, built
// then, with its title, the help text as rich text and a Start button. It
// carries the desktop's icon, from the installed icon theme or a small one of
// its own. It reports its first frame and the moment the help window is on the screen,
// each with the peak memory so far, then ends.
#include "StartupTrace.h"
#include "config/SettingsConfig.h"

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QSize PhotographSize(600, 542);
// The help window's size on an 800 x 450 screen; it grows with the screen.
const QSize HelpDesignSize(305, 138);
const QSize StartButtonSize(173, 25);
const QColor HelpBackground(221, 221, 221);

// The help text, the same paragraphs, fonts and colours as the program's.
const char* const HelpHtml = R"(<body style="font-family:'Verdana'; font-size:12pt; color:#404040;">
<p style="margin:0; font-size:16pt;"><b>Taliro PCI-VRX2T Series Settings Program</b></p>
<p style="margin:0; font-size:16pt;">&nbsp;</p>
<p style="margin:0;">This program will help you configure the option jumpers and settings associated with this product. You should have the product in-hand when first using this program.</p>
<p style="margin:0;">&nbsp;</p>
<p style="margin:0;"><b style="color:#ffff40;">Yellow circles</b> provide information on configuring jumpers and switches.</p>
<p style="margin:0;">&nbsp;</p>
<p style="margin:0;"><b style="color:#4040ff;">Blue circles</b> are informational only. They provide information on standard and optional features of the product family.</p>
<p style="margin:0;">&nbsp;</p>
<p style="margin:0;"><b style="color:#ff4040;">Red circles</b> handle calibration and types of configuration that require actually controlling the hardware device. Run this settings program again once the card is installed. Repeat the <span style="color:#ffff40;">setup circles</span> (using the same settings) to configure this program, then perform the <span style="color:#ff4040;">calibration circles</span>.</p>
<p style="margin:0;">&nbsp;</p>
<p style="margin:0;">Mouse over the highlight circles to see configuration or information popups for <span style="color:#ffff40;">setup</span>, <span style="color:#4040ff;">features</span>, and <span style="color:#ff4040;">calibration</span>. Click a highlight circle to make its popup remain on-screen. You can have all or as many of these popups onscreen at the same time as you desire.</p>
<p style="margin:0;">&nbsp;</p>
</body>)";

// The central area: white, with the photograph centred on it.
class BoardArea : public QWidget {
public:
    explicit BoardArea(const QImage& photograph) : m_photograph(photograph) {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Qt::white);
        setPalette(palette);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QRect target(QPoint(), PhotographSize);
        target.moveCenter(rect().center());
        QPainter(this).drawImage(target, m_photograph);
    }

private:
    QImage m_photograph;
};

// The photograph stretched once to its drawn size, pixel for pixel as the
// program stretches it (nearest source pixel), or a null image with the
// reader's complaint on standard error (e.g. when Qt's JPEG plugin is missing).
QImage ReadPhotograph() {
    QImageReader reader(QStringLiteral(":/template/board.jpg"));
    const QImage photograph = reader.read();
    if (photograph.isNull()) {
        qCritical("Cannot read the photograph: %s", qPrintable(reader.errorString()));
        return photograph;
    }
    return photograph.scaled(PhotographSize);
}

QLabel* HeaderLabel() {
    auto* header = new QLabel(QStringLiteral("PCI-VRX2T Series Settings Program"));
    header->setFont(QFont(QStringLiteral("Tahoma"), 18, QFont::Bold));
    header->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return header;
}

void BuildMenus(QMainWindow& window) {
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    QObject::connect(file->addAction(QStringLiteral("&Exit")), &QAction::triggered, &window, &QWidget::close);
    QMenu* settings = window.menuBar()->addMenu(QStringLiteral("&Settings"));
    for (const char* option :
         {"&Communication Protocol", "&Output Termination", "&Input Termination", "Clock &Rate"})
        settings->addAction(QString::fromLatin1(option))->setCheckable(true);
    QMenu* help = window.menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("H&ow to use this program"));
    help->addAction(QStringLiteral("&Technical Support"));
}

// The main window's font, which its menu bar shows.
QFont WindowFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

void BuildMainWindow(QMainWindow& window, const QImage& photograph) {
    window.setWindowTitle(QStringLiteral("Setup"));
    window.setFont(WindowFont());
    BuildMenus(window);
    auto* board = new BoardArea(photograph);
    auto* layout = new QVBoxLayout(board);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(HeaderLabel());
    layout->addStretch();
    window.setCentralWidget(board);
}

// The help window's size on screen: its design size times the smaller of
// width / 800 and height / 450, never below 1.
QSize HelpSize(QSize screenSize) {
    const double factor = std::max(1.0, std::min(screenSize.width() / 800.0, screenSize.height() / 450.0));
    return QSize(static_cast<int>(std::nearbyint(HelpDesignSize.width() * factor)),
                 static_cast<int>(std::nearbyint(HelpDesignSize.height() * factor)));
}

QDialog* BuildHelpWindow(QMainWindow& window) {
    auto* help = new QDialog(&window, Qt::Tool | Qt::WindowStaysOnTopHint);
    help->setWindowTitle(QStringLiteral("Instructions for Settings utility"));
    auto* title = new QLabel(QStringLiteral("How to use this program"));
    title->setFont(QFont(QStringLiteral("Verdana"), 12, QFont::Bold));
    title->setAlignment(Qt::AlignCenter);
    auto* text = new QTextEdit;
    text->setReadOnly(true);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = text->palette();
    palette.setColor(QPalette::Base, HelpBackground);
    text->setPalette(palette);
    text->setHtml(QString::fromLatin1(HelpHtml));
    auto* start = new QPushButton(QStringLiteral("Start"));
    start->setDefault(true);
    start->setFixedSize(StartButtonSize);
    QObject::connect(start, &QPushButton::clicked, help, &QDialog::hide);

    auto* layout = new QVBoxLayout(help);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(title);
    layout->addWidget(text, 1);
    layout->addWidget(start, 0, Qt::AlignHCenter);
    help->resize(HelpSize(window.screen()->size()));
    return help;
}

class FloorApplication : public QApplication {
public:
    using QApplication::QApplication;

    QMainWindow* window = nullptr;
    QDialog* help = nullptr;

    bool notify(QObject* receiver, QEvent* event) override {
        const bool handled = QApplication::notify(receiver, event);
        if (window)
            Probe(receiver, event);
        return handled;
    }

private:
    void Probe(const QObject* receiver, const QEvent* event) {
        if (!m_framePainted && StartupTrace::PaintedFrame(receiver, event, window->windowHandle())) {
            m_framePainted = true;
            StartupTrace::ReportMoment("frame");
            StartupTrace::ReportPeakMemory();
            QTimer::singleShot(100, this, [this] {
                help = BuildHelpWindow(*window);
                help->show();
            });
        }
        if (help && !m_helpShown && help->isVisible() &&
            StartupTrace::PaintedFrame(receiver, event, help->windowHandle())) {
            m_helpShown = true;
            StartupTrace::ReportMoment("help");
            StartupTrace::ReportPeakMemory();
            StartupTrace::ReportLibraries();
            StartupTrace::ReportIcon(window->windowHandle());
            QTimer::singleShot(0, this, &QApplication::quit);
        }
    }

    bool m_framePainted = false;
    bool m_helpShown = false;
};

} // namespace

int main(int argc, char** argv) {
    FloorApplication app(argc, argv);
    // The plain way to the desktop's icon: the installed theme's, or a small
    // one of the program's own where no theme has it.
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QString::fromUtf8(SettingsConfig::AppId),
                                                    QIcon(QStringLiteral(":/template/Settings.png"))));
    const QImage photograph = ReadPhotograph();
    if (photograph.isNull())
        return 1;
    QMainWindow window;
    BuildMainWindow(window, photograph);
    app.window = &window;
    // As the program does: without a window manager a maximize request does nothing.
    window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window.showMaximized();
    return QApplication::exec();
}
