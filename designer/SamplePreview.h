#pragma once
// The picture of a sample label document: its label with the objects of the
// master page and of the first label's panel, read with the bounds-checked
// document reader.
#include <QByteArray>
#include <QImage>
#include <QString>

enum class SamplePreviewResult {
    Placed,       // the document is for the code: picture made
    OtherCode,    // a document of another label code
    OlderVersion, // below version 2005: never a sample
    Damaged,      // not readable whole
};

// Reads a document's bytes; labelCode is the code samples are shown for.
// The picture is the label at 100 % (96 pixels per inch).
SamplePreviewResult ReadSamplePreview(const QByteArray &bytes, const QString &labelCode, QImage &picture);
