#pragma once
// Writing label documents read aside, and the small sample documents
// shipped with the program (made by our own writer at build time).
#include "designer/LabelDocument.h"
#include "sheet/LabelSize.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The document as the main window saves one (current version).
QByteArray WriteLabelDocument(const LabelDocument::LabelDocumentData &document);

// A sample for a stock (lengths in inches): every label of the first page
// holds a text box per group of lines, stacked from the top.
QByteArray MakeSampleDocument(const TLabelSize &stock, const QList<QStringList> &boxes, int fontSize = 10);
