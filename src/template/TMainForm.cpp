#include "template/TMainForm.h"

#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TBoardImage.h"
#include "platform/TClassRegistry.h"
#include "platform/TComboBox.h"
#include "platform/TFormReader.h"
#include "platform/TLabel.h"
#include "platform/TMainMenu.h"
#include "platform/TMenuItem.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QMenuBar>
#include <QScreen>

namespace {

void RegisterFormClasses() {
    TClassRegistry::Register<TBoardImage>();
    TClassRegistry::Register<TBoardHighlight>();
    TClassRegistry::Register<TMainMenu>();
    TClassRegistry::Register<TMenuItem>();
    TClassRegistry::Register<TLabel>();
    TClassRegistry::Register<TComboBox>();
}

QByteArray FormDescription() {
    QFile file(QStringLiteral(":/template/MainForm.xml"));
    if (!file.open(QIODevice::ReadOnly))
        throw EFormError("The form description of the main window is missing.");
    return file.readAll();
}

} // namespace

TMainForm::TMainForm(TComponent* owner) : TForm(owner) {
    setWindowIcon(QIcon(QStringLiteral(":/template/Settings.png")));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    setFont(font);

    RegisterFormClasses();
    TFormReader::Read(FormDescription(), *this, [this](const QString& name) { return Handler(name); });
    MainMenu1 = Field<TMainMenu>("MainMenu1");
    BoardImage1 = Field<TBoardImage>("BoardImage1");
    if (OnCreate)
        OnCreate(this);
}

TMainForm::~TMainForm() = default;

template <class T> T* TMainForm::Field(const char* name) const {
    T* field = dynamic_cast<T*>(FindComponent(QString::fromLatin1(name)));
    if (!field)
        throw EFormError(std::string("The form description has no object ") + name + ".");
    return field;
}

TNotifyEvent TMainForm::Handler(const QString& name) {
    using Method = void (TMainForm::*)(TComponent*);
    static const QHash<QString, Method> methods = {
        {QStringLiteral("Exit2Click"), &TMainForm::Exit2Click},
        {QStringLiteral("FormCreate"), &TMainForm::FormCreate},
    };
    const auto it = methods.constFind(name);
    if (it == methods.constEnd())
        return {};
    const Method method = *it;
    return [this, method](TComponent* sender) { (this->*method)(sender); };
}

void TMainForm::ShowMaximized() {
    // Without a window manager a maximize request does nothing, so the window
    // takes the work area itself first.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
}

void TMainForm::Exit2Click(TComponent*) {
    close();
}

void TMainForm::FormCreate(TComponent*) {}
