#pragma once
// A small window showing the page about barcode colours that ships beside
// the program (Help/Barcode/Barcode.htm).
#include "platform/Component.h"

#include <QDialog>

class QTextBrowser;

class TBarcodeHelpFrm : public QDialog, public plat::Component {
    Q_OBJECT
public:
    explicit TBarcodeHelpFrm(QWidget *parent = nullptr);
    QString className() const override { return QStringLiteral("TBarcodeHelpFrm"); }

    QTextBrowser *WebBrowser1;
    // The page shown, empty when it was not found.
    QString PagePath;
};
