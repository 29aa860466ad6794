/*
 * Runs a file dialog set up from a "description|mask|..." filter text and returns the chosen file
 * with its 1-based filter index, adding the filter's extension to a save name that has none.
 */
#include "datalist/ListFileDialog.h"

#include "platform/Dialogs.h"
#include "platform/FileFilter.h"

#include <QFileDialog>
#include <QFileInfo>

// Masks sit at odd positions of the split text, so index 2 gives parts[3]. Index 0 is treated as
// 1, and an index past the end gives an empty mask.
QString ListFilterMask(const QString &filter, int filterIndex)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    const int i = std::max(filterIndex, 1) - 1;
    return 2 * i + 1 < parts.size() ? parts[2 * i + 1] : QString();
}

ListFileChoice RunListFileDialog(QWidget *owner, bool save, const QString &filter, int filterIndex,
                                 const QString &fileName)
{
    QFileDialog dialog(owner);
    plat::setUpFileDialog(dialog, save, filter);
    if (save)
        dialog.setOption(QFileDialog::DontConfirmOverwrite); // the save itself asks
    const QStringList filters = dialog.nameFilters();
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.value(std::max(filterIndex, 1) - 1, filters.first()));
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    ListFileChoice out;
    out.fileName = plat::chosenFile(dialog);
    if (out.fileName.isEmpty())
        return out;
    out.filterIndex = std::max<int>(1, int(filters.indexOf(dialog.selectedNameFilter())) + 1);
    if (save && QFileInfo(out.fileName).suffix().isEmpty()) {
        // Only the first of several ;-separated masks is used, and only a plain "*.ext": "*.xls"
        // adds ".xls", while "*.*" adds nothing.
        const QString mask = ListFilterMask(filter, out.filterIndex).section(QLatin1Char(';'), 0, 0);
        if (mask.startsWith(QStringLiteral("*.")) && mask.size() > 2 && !mask.mid(2).contains(QLatin1Char('*')))
            out.fileName += mask.mid(1);
    }
    return out;
}
