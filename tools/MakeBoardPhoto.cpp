// Draws the photograph of the serial card that the main window shows, and the program's icon.
//
// No photograph of the card exists, so this program paints one: the card seen from above, with its bracket
// and connector, chips, crystal oscillator, passives, copper and edge fingers, and the jumper blocks exactly
// where the main window's form description puts the highlights. It paints at four times the final size and
// scales down smoothly, adds a little light fall-off and sensor noise, and encodes the result with libjpeg at
// the quality whose stream comes closest to the photograph's size.
//
// Usage: MakeBoardPhoto <source directory>
// Reads src/template/MainForm.xml; writes src/template/board.jpg, src/template/Settings.png and
// packaging/icons/hicolor/<N>x<N>/apps/settings-card.png.

#include "BoardGeometry.h"
#include "CardDrawing.h"
#include "IconDrawing.h"
#include "JpegEncoding.h"
#include "PhotoDrawing.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <exception>
#include <iostream>
#include <vector>

using namespace BoardPhoto;

namespace {

bool WriteFile(const QString& path, const std::vector<unsigned char>& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(reinterpret_cast<const char*>(bytes.data()),
                                                         qint64(bytes.size())) == qint64(bytes.size());
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: MakeBoardPhoto <source directory>\n";
        return 2;
    }
    if (!HasLabelFont()) {
        std::cerr << "MakeBoardPhoto: the font " << LabelFont(false).family().toStdString()
                  << " is missing (Debian's package fonts-dejavu-extra); another font would change the "
                     "photograph\n";
        return 1;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    TJumperSites jumpers;
    try {
        jumpers = TJumperSites::OnBoard(
            TBoardGeometry::Read(root.filePath(QStringLiteral("src/template/MainForm.xml"))));
    } catch (const std::exception& error) {
        std::cerr << "MakeBoardPhoto: " << error.what() << '\n';
        return 1;
    }
    const TEncoding jpeg = EncodeNearTargetSize(PaintCardPhoto(jumpers));
    if (!root.mkpath(QStringLiteral("src/template")) ||
        !WriteFile(root.filePath(QStringLiteral("src/template/board.jpg")), jpeg.Stream) ||
        !WriteIcons(root)) {
        std::cerr << "MakeBoardPhoto: cannot write below " << argv[1] << '\n';
        return 1;
    }
    std::cout << "board.jpg: quality " << jpeg.Quality << ", grain " << jpeg.Grain << ", "
              << jpeg.Stream.size() << " bytes\n";
    return 0;
}
