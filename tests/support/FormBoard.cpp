#include "FormBoard.h"

// The board may be asked for while globals are made, which may come before
// the program library's resources have registered themselves.
static void RegisterFormResources() {
    Q_INIT_RESOURCE(template_resources);
}

namespace FormBoard {

const BoardPhoto::TBoardGeometry& Geometry() {
    static const auto board = [] {
        RegisterFormResources();
        return BoardPhoto::TBoardGeometry::Read(QStringLiteral(":/template/MainForm.xml"));
    }();
    return board;
}

QSize Size() {
    return Geometry().ViewSize().toSize();
}

QRect Ring(const QString& highlightName) {
    return Geometry().Highlight(highlightName).toRect();
}

} // namespace FormBoard
