/*
 * Builds the borderless, stay-on-top splash window: a fixed black window holding a raised frame
 * whose only content is a centred picture label. The constructor lays out the widgets, centres the
 * window on the primary screen and then calls FormCreate, which fills the label from the intro
 * picture and applies the form font.
 */
#include "desktop/SplashForm.h"
#include "platform/PathInMessage.h"

#include "platform/ApplicationTitle.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "sheet/QV_Commlib.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TSplashForm::TSplashForm(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    setProperty("vlClassName", QStringLiteral("TSplashForm"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    setFixedSize(436, 294);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Panel1);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    auto *inner = new QVBoxLayout(Panel1);
    inner->setContentsMargins(2, 2, 2, 2);
    inner->addWidget(Image1);

    // Centres the window by moving its own centre onto the screen's centre; the fixed size is set
    // first so that rect() is already final.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    FormCreate();
}

void TSplashForm::FormCreate()
{
    // The message names this expected path because the case-insensitive lookup below returns an
    // empty string when nothing matches.
    const QString shown = plat::programFolder() + QStringLiteral("/img/intro.jpg");
    const QString path = plat::findNoCase(plat::programFolder(), QStringLiteral("img/intro.jpg"));
    QImageReader reader(path);
    // An empty lookup skips the read, so the null image leads to the error box.
    const QImage image = path.isEmpty() ? QImage() : reader.read();
    if (image.isNull()) {
        plat::MessageBox(QStringLiteral("\"%1\" 파일을 열 수 없습니다. 지정된 파일을 찾을 수 없습니다.")
                             .arg(plat::pathInMessage(QDir::toNativeSeparators(shown))),
                         plat::ApplicationTitle(), plat::MB_OK | plat::MB_ICONERROR, this);
    } else {
        Image1->setPixmap(QPixmap::fromImage(image));
    }
    ApplyFormFont(this, QDir(plat::programFolder()).filePath(QStringLiteral("formlang.dat")));
}
