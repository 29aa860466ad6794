/*
 * Converts the programs' "Text|patterns|..." filters into Qt name filters, and sets up and runs a
 * QFileDialog with them. setUpFileDialog must come before chosenFile, which runs the dialog
 * through runModal so a DialogScript can answer it.
 */
#include "platform/FileFilter.h"

#include "platform/Dialogs.h"
#include "platform/QtTranslations.h"

#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>

namespace plat {

namespace {

// Patterns may be separated by ';', ',' or blanks; empty pieces are dropped.
QStringList patternsOf(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[;,\\s]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}

} // namespace

QStringList QtNameFilters(const QString &filter)
{
    static const QRegularExpression trailing(QStringLiteral("\\s*\\(([^()]*)\\)\\s*$"));
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken in text/pattern pairs; an odd last part without patterns is ignored.
    // "Text|*.a;*.b" gives "Text (*.a *.b)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = patternsOf(parts[i + 1]);
        QString text = parts[i];
        const QRegularExpressionMatch m = trailing.match(text);
        // The text's own parenthesised list is cut only when it holds the same patterns, so "Label
        // (*.lbl)|*.lbl" gives "Label (*.lbl)", not the list twice.
        if (m.hasMatch() && patternsOf(m.captured(1)) == patterns)
            text.truncate(m.capturedStart());
        filters << text + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

void setUpFileDialog(QFileDialog &dialog, bool save, const QString &filter)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    localizeFileDialog(dialog);
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = QtNameFilters(filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
}

QString chosenFile(QFileDialog &dialog)
{
    // Only mrOk counts as a choice; any other result, or no selection, gives an empty string.
    if (runModal(dialog) != mrOk || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace plat
