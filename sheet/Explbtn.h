#pragma once
// Image button for tool bars: a picture for each of the normal, focus,
// pressed and disabled states, an optional background tile behind the normal
// picture, a small colour bar under it and a centred caption.
#include "platform/Color.h"
#include "platform/Events.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class TExplBtn : public QWidget {
    Q_OBJECT
public:
    explicit TExplBtn(QWidget *parent = nullptr);
    ~TExplBtn() override;

    // State pictures. Setting one of the first three sizes the button to
    // NormalImage (when that has a size) and repaints.
    const QImage &NormalImage() const { return FNormalImage; }
    void SetNormalImage(const QImage &image);
    const QImage &FocusImage() const { return FFocusImage; }
    void SetFocusImage(const QImage &image);
    const QImage &PressImage() const { return FPressImage; }
    void SetPressImage(const QImage &image);
    const QImage &DisableImage() const { return FDisableImage; }
    void SetDisableImage(const QImage &image);
    // Background tile copied behind the normal picture.
    const QImage &tmpNormalImage() const { return FtmpNormalImage; }
    void SettmpNormalImage(const QImage &image);

    // 0 normal, 1 focus, 2 pressed; setting it repaints at once.
    int ImageState() const { return FImageState; }
    void SetImageState(int state);
    // Latched state: true sets ImageState 2, false 0.
    bool Pressed() const { return FPressed; }
    void SetPressed(bool pressed);

    bool FBColorFlag() const { return FFBColorFlag; }
    void SetFBColorFlag(bool flag);
    plat::TColor FBColor() const { return FFBColor; }
    void SetFBColor(plat::TColor color);

    // Draw NormalImage transparently (its bottom-left pixel is the key colour).
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent);
    // Take the background from tmpNormalImage at the button's own position.
    bool useParentTileFlag() const { return FuseParentTileFlag; }
    void SetuseParentTileFlag(bool flag);
    // The tile position follows the left edge (else the top edge).
    bool LeftIconFlag() const { return FLeftIconFlag; }
    void SetLeftIconFlag(bool flag);

    const QString &Caption() const { return FCaption; }
    void SetCaption(const QString &caption);

    // Kept with the button; nothing draws it.
    QWidget *bkImgObject() const { return FbkImgObject; }
    void SetbkImgObject(QWidget *control) { FbkImgObject = control; }

    plat::TNotifyEvent OnClick;
    plat::TNotifyEvent OnMouseEnter;
    plat::TNotifyEvent OnMouseLeave;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void sizeToNormalImage();

    QImage FNormalImage, FFocusImage, FPressImage, FDisableImage, FtmpNormalImage;
    int FImageState = 0;
    bool FPressed = false;
    bool FFBColorFlag = false;
    plat::TColor FFBColor = plat::clBlack;
    bool FTransparent = false;
    bool FuseParentTileFlag = false;
    bool FLeftIconFlag = false;
    QString FCaption;
    QPointer<QWidget> FbkImgObject;
    bool FMouseDown = false;
};
