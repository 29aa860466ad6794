/*
 * Builds the fixed-size about dialog in code, fills its texts from the About section of the
 * program's ini file, loads the intro picture from the program folder, and makes the home-page
 * address clickable. The constructor lays out the widgets and installs itself as event filter on
 * the address and its caption. It then calls FormInitialize, which needs every label to exist, and
 * finally applies the form font. The event filter gives both labels a hand cursor and sends a
 * press on the address to Label_TzIO1MouseDown, which opens it through the shell.
 */
#include "desktop/ZelAbout.h"

#include "platform/Paths.h"
#include "platform/Shell.h"
#include "sheet/Label_TzIO.h"
#include "sheet/QV_Commlib.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TZelAbout::TZelAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ZelAbout"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    // The size is fixed, so the layout below has to fit within it.
    setFixedSize(391, 433);
    auto *lay = new QVBoxLayout(this);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(371, 200);
    Image1->setScaledContents(true);
    Image1->setFrameShape(QFrame::Panel);
    Image1->setFrameShadow(QFrame::Sunken);
    lay->addWidget(Image1);
    Version = new QLabel(this);
    Version->setObjectName(QStringLiteral("Version"));
    Version->setAlignment(Qt::AlignCenter);
    QFont vf = Version->font();
    vf.setPointSize(14);
    vf.setBold(true);
    vf.setItalic(true);
    Version->setFont(vf);
    lay->addWidget(Version);
    Update = new QLabel(this);
    Update->setObjectName(QStringLiteral("Update"));
    lay->addWidget(Update);
    CopyRight = new QLabel(this);
    CopyRight->setObjectName(QStringLiteral("CopyRight"));
    CopyRight->setWordWrap(true);
    lay->addWidget(CopyRight);
    auto *row = new QHBoxLayout;
    Label_TzIO2 = new QLabel(this);
    Label_TzIO2->setObjectName(QStringLiteral("Label_TzIO2"));
    Label_TzIO1 = new TLabel_TzIO(this);
    Label_TzIO1->setObjectName(QStringLiteral("Label_TzIO1"));
    Label_TzIO1->setStyleSheet(QStringLiteral("color: blue"));
    row->addWidget(Label_TzIO2);
    // The address takes the remaining width of the row; its caption keeps its own size.
    row->addWidget(Label_TzIO1, 1);
    lay->addLayout(row);
    // The stretch pushes the close button to the bottom of the dialog.
    lay->addStretch(1);
    CloseBtn = new QPushButton(this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    lay->addWidget(CloseBtn, 0, Qt::AlignRight);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::close);
    // Both labels are watched so eventFilter can change their cursor; only the address reacts to a
    // press.
    for (QWidget *w : {static_cast<QWidget *>(Label_TzIO1), static_cast<QWidget *>(Label_TzIO2)}) {
        w->installEventFilter(this);
    }
    // Must follow the widget creation above, since it writes into every label and the button.
    FormInitialize();
    ApplyFormFont(this, ProgramFolder + QStringLiteral("formlang.dat"));
}

void TZelAbout::FormInitialize()
{
    const QString s = QStringLiteral("About");
    const auto text = [&](const char *key) { return ReadIniString(IniFileName, s, QLatin1String(key)); };
    setWindowTitle(text("Caption"));
    Update->setText(text("Update"));
    CopyRight->setText(text("CopyRight"));
    CloseBtn->setText(text("Closebtn"));
    Version->setText(text("Version"));
    Label_TzIO2->setText(text("HomePage"));
    Label_TzIO1->setText(text("URL"));
    // Looked up without regard to case under the program folder; when nothing is found, the
    // picture area stays empty.
    const QString intro = plat::findNoCase(plat::programFolder(), QStringLiteral("img/intro.jpg"));
    if (!intro.isEmpty())
        Image1->setPixmap(QPixmap(intro));
}

void TZelAbout::Label_TzIO1MouseDown()
{
    // The address stays red after the press, marking it as followed; the wait cursor is shown only
    // for the duration of the shell call.
    Label_TzIO1->setStyleSheet(QStringLiteral("color: red"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    plat::shellOpen(Label_TzIO1->text());
    QApplication::restoreOverrideCursor();
}

bool TZelAbout::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (w && (w == Label_TzIO1 || w == Label_TzIO2)) {
        if (event->type() == QEvent::Enter)
            w->setCursor(Qt::PointingHandCursor);
        else if (event->type() == QEvent::Leave)
            w->unsetCursor();
        else if (event->type() == QEvent::MouseButtonPress && w == Label_TzIO1) {
            Label_TzIO1MouseDown();
            // Consumed so the label itself never sees the press; every other event goes on to
            // QDialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
