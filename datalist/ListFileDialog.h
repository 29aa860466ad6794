#pragma once
// The file dialog of the open-table and save-table dialogs: a filter text of
// description and mask pairs ("Excel(*.xls)|*.xls|..."), the chosen file and
// the filter it was chosen with.
#include <QString>
#include <QStringList>

class QWidget;

struct ListFileChoice {
    QString fileName;   // empty: cancelled
    int filterIndex = 1; // 1-based, as the class library counts
};

// The mask of the 1-based filter index ("*.xls"); the first for index 0.
QString ListFilterMask(const QString &filter, int filterIndex);

// Runs the dialog (modal, scriptable in tests). filterIndex 0 or 1 selects
// the first filter. A save whose name has no extension gets the selected
// filter's (a mask "*.xls" gives ".xls").
ListFileChoice RunListFileDialog(QWidget *owner, bool save, const QString &filter, int filterIndex,
                                 const QString &fileName = {});
