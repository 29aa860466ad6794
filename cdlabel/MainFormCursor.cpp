// The cursors that tell which tool is armed or hovered, and the cross of a
// band drag.
#include "cdlabel/MainForm.h"

#include "desktop/ToolCursor.h"

#include <QApplication>
#include <QEvent>
#include <QToolButton>

namespace sorvane {

namespace {

// The cursor name of an armed tool; an empty text for the other values.
QString toolCursorName(int tool)
{
    // Only the listed values give a name. Any other value, such as 28, 31 or 34, falls to the
    // default and gives empty text, which SetToolCursor reads as having no armed cursor.
    switch (tool) {
    case 22: return QStringLiteral("ZipCode");
    case 23: return QStringLiteral("Gradient");
    case 24: return QStringLiteral("Image");
    case 25: return QStringLiteral("Barcode");
    case 26: return QStringLiteral("2DBarcode");
    case 27: return QStringLiteral("Text");
    case 29: return QStringLiteral("Shape");
    case 30: return QStringLiteral("WordArt");
    case 32: return QStringLiteral("Serial");
    case 33: return QStringLiteral("Table");
    case 35: return QStringLiteral("TextArt");
    default: return {};
    }
}

void clearScreenCursor()
{
    // Pops the whole override stack, however many times it was set, so the normal widget cursors
    // show again.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void setScreenCursor(const QCursor &cursor)
{
    // Clearing first keeps at most one override on the stack, so repeated hovers never pile
    // cursors up.
    clearScreenCursor();
    QApplication::setOverrideCursor(cursor);
}

// Runs the hover handlers of the left bar's tool buttons.
class ToolHoverFilter : public QObject {
public:
    // The filter is parented to the form, so the form deletes each one. The enter handler may be
    // empty.
    ToolHoverFilter(TMainForm *form, std::function<void(QObject *)> enter)
        : QObject(form), m_form(form), m_enter(std::move(enter))
    {
    }
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        // Enter runs the button's own handler with the watched object, which ImgBtnMouseEnter
        // reads for its Tag. Leave of any hooked button goes to the one shared leave handler.
        if (e->type() == QEvent::Enter && m_enter)
            m_enter(watched);
        else if (e->type() == QEvent::Leave)
            m_form->TextBtnMouseLeave();
        // Returning false passes every event on, so the button's own hover and click handling
        // still run.
        return false;
    }

private:
    TMainForm *m_form;
    std::function<void(QObject *)> m_enter;
};

} // namespace

void TMainForm::showSurfaceCursor(plat::TCursor cursor)
{
    // With no current surface, neither the stored cursor nor any widget changes.
    if (!CurrentSurface)
        return;
    CurrentSurface->SetCursor(cursor);
    if (QWidget *w = CurrentSurface->widget()) {
        // crDefault unsets the widget cursor instead of setting one, so the widget shows its
        // parent's cursor again.
        if (cursor == plat::crDefault)
            w->unsetCursor();
        else
            w->setCursor(plat::cursorFor(cursor));
    }
}

void TMainForm::SetToolCursor(const QString &name)
{
    // An armed tool's cursor wins over the asked name. With CurrentTool 27 the surface shows Text
    // even when name is "default"; name is used only when toolCursorName gives empty text.
    const QString armed = toolCursorName(CurrentTool);
    ToolCursorName = armed.isEmpty() ? name : armed;
    // The chosen cursor is loaded into m_toolCursor, which crToolSlot then shows on the surface.
    LoadToolCursor(ToolCursorName, m_toolCursor);
    showSurfaceCursor(crToolSlot);
}

void TMainForm::ResetToolCursor()
{
    // While a tool is armed its cursor stays. Only with tool 0 do both the surface and the screen
    // go back to default.
    if (CurrentTool != 0)
        return;
    showSurfaceCursor(plat::crDefault);
    clearScreenCursor();
}

void TMainForm::SetHoverCursor(const QString &name)
{
    ToolCursorName = name;
    LoadToolCursor(name, m_toolCursor);
    // Unlike SetToolCursor, the hover cursor covers the whole screen as an override and ignores
    // any armed tool.
    setScreenCursor(plat::cursorFor(crToolSlot));
}

void TMainForm::showBandCursor()
{
    setScreenCursor(QCursor(Qt::CrossCursor));
}

void TMainForm::showDefaultCursor()
{
    clearScreenCursor();
}

void TMainForm::TextBtnMouseEnter()
{
    SetHoverCursor(QStringLiteral("Text"));
}

void TMainForm::TextArtBtnMouseEnter()
{
    SetHoverCursor(QStringLiteral("TextArt"));
}

void TMainForm::ImgBtnMouseEnter(QObject *sender)
{
    // A sender whose Tag property is 3 shows the Clipart cursor; any other sender, or none, shows
    // Image.
    SetHoverCursor(sender && sender->property("Tag").toInt() == 3 ? QStringLiteral("Clipart")
                                                                  : QStringLiteral("Image"));
}

void TMainForm::WordArtBtnMouseEnter()
{
    SetHoverCursor(QStringLiteral("WordArt"));
}

void TMainForm::grdtBtnMouseEnter()
{
    SetHoverCursor(QStringLiteral("Gradient"));
}

void TMainForm::BarcodeBtnMouseEnter()
{
    SetHoverCursor(QStringLiteral("Barcode"));
}

void TMainForm::Barcode2DBtnMouseEnter()
{
    SetHoverCursor(QStringLiteral("2DBarcode"));
}

void TMainForm::LineBtnMouseEnter()
{
    SetHoverCursor(QStringLiteral("Shape"));
}

// Leaving a tool button gives the surface back its tool's cursor, or the
// default one; the hover's cursor does not stay on the whole screen.
void TMainForm::TextBtnMouseLeave()
{
    clearScreenCursor();
    // With a tool armed, SetToolCursor shows that tool's cursor, since "default" is used only when
    // no armed cursor name exists.
    if (CurrentTool != 0)
        SetToolCursor(QStringLiteral("default"));
    else
        showSurfaceCursor(plat::crDefault);
}

void TMainForm::hookToolHover()
{
    const struct {
        const char *button;
        void (TMainForm::*enter)();
    } plain[] = {
        {"TextBtn", &TMainForm::TextBtnMouseEnter},         {"TextArtBtn", &TMainForm::TextArtBtnMouseEnter},
        {"WordArtBtn", &TMainForm::WordArtBtnMouseEnter},   {"grdtBtn", &TMainForm::grdtBtnMouseEnter},
        {"BarcodeBtn", &TMainForm::BarcodeBtnMouseEnter},   {"Barcode2DBtn", &TMainForm::Barcode2DBtnMouseEnter},
        {"LineBtn", &TMainForm::LineBtnMouseEnter},         {"RectBtn", &TMainForm::LineBtnMouseEnter},
        {"EllipseBtn", &TMainForm::LineBtnMouseEnter},      {"DLineBtn", &TMainForm::LineBtnMouseEnter},
        {"VLineBtn", &TMainForm::LineBtnMouseEnter},        {"RoundRectBtn", &TMainForm::LineBtnMouseEnter},
    };
    // The rect, ellipse and line buttons all share the Shape cursor. A name ToolButton does not
    // find is skipped.
    for (const auto &h : plain)
        if (QToolButton *b = ToolButton(QLatin1String(h.button))) {
            const auto enter = h.enter;
            // The member pointer is copied into the lambda because h lives only for this loop
            // step.
            b->installEventFilter(new ToolHoverFilter(this, [this, enter](QObject *) { (this->*enter)(); }));
        }
    for (const char *name : {"ImgBtn", "ClipartBtn"})
        if (QToolButton *b = ToolButton(QLatin1String(name)))
            b->installEventFilter(new ToolHoverFilter(this, [this](QObject *s) { ImgBtnMouseEnter(s); }));
    // The other tool buttons of the left bar only give the cursor back.
    for (const char *name : {"CDRFullImgBtn"})
        if (QToolButton *b = ToolButton(QLatin1String(name)))
            b->installEventFilter(new ToolHoverFilter(this, nullptr));
}

} // namespace sorvane
