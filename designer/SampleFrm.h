#pragma once
// The sample wizard: choose a product group and code from the sheet
// catalogue, see a cell for every sample document stored for that code,
// look at one enlarged, download more from the sample server, and confirm.
// The result is the path of the chosen sample document.
#include "platform/db/Query.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class SheetCatalogueSource;
class TQV_LabelBtn;
class TQV_SampleLabel;

class TSampleFrm : public QDialog {
    Q_OBJECT
public:
    explicit TSampleFrm(QWidget *parent = nullptr, SheetCatalogueSource *catalogue = nullptr);

    QListWidget *Lsb_LabelKind;
    QListWidget *Lsb_LabelCode;
    QLineEdit *Edt_Description;
    QLineEdit *Edt_SearchCode;
    QPushButton *Btn_Search;
    QScrollArea *ScrollBox1;
    QScrollArea *QV_WorkSpace;
    QLabel *Image1; // the enlarged sample; ChosenFile() is its document
    QLabel *Label1;
    QLineEdit *Edt_LabelCode;
    QPushButton *Button4;
    TQV_LabelBtn *QV_LabelBtn1; // "적용"
    TQV_LabelBtn *QV_LabelBtn2; // "취소"
    plat::db::Query SpecQuery;

    // Set by the new-job dialog with a code in Edt_SearchCode: the search
    // runs when the wizard becomes active.
    bool SearchOnActivate = false;

    QString SampleFolder() const { return m_sampleFolder; }
    QString ChosenFile() const { return m_chosen; }
    QList<TQV_SampleLabel *> Cells() const;

    void FillProductGroups();
    void FillProductCodes();
    void ShowCodeDescription();
    void Lsb_LabelKindClick();
    void Lsb_LabelCodeClick();
    void Btn_SearchClick();
    void ShowSamples();
    void SelectCell(TQV_SampleLabel *cell);
    void QV_LabelBtn1Click();
    void Button4Click();


protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormActivate();
    void ReadSampleFile(const QString &path, int &count);
    QString selectedCode() const;
    SheetCatalogueSource *m_catalogue;
    QString m_sampleFolder;
    QString m_chosen;
    bool m_previewPlaced = false;
};
