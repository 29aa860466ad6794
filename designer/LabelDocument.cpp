/*
 * Reads and writes the parts of a label document file and builds the messages shown about it.
 * ReadDocument reads the header, the work label component and then page records, each a tab-sheet
 * caption followed by its panels, into a LabelDocumentData that the caller owns. Every check that
 * fails returns Damaged or OlderFormat, and stream errors thrown by the helpers are caught and
 * also turned into Damaged. DerivedListName and IsTemporaryList name the list files that travel
 * with a document.
 */
#include "designer/LabelDocument.h"

#include "desktop/ObjectRecord.h"
#include "platform/ComponentStream.h"
#include "platform/PageControl.h"
#include "platform/PublishedProperties.h"
#include "sheet/CountryFont.h"
#include "sheet/QV_Common.h"
#include "sheet/WorkLabel.h"
#include "platform/PathInMessage.h"

#include <QBuffer>
#include <QFileInfo>

namespace LabelDocument {

QString damagedMessage()
{
    return QStringLiteral("파일이 손상된것 같습니다. 파일 내용을 불러올 수 없습니다.");
}

QString olderFormatMessage()
{
    return QStringLiteral("이전 버전의 라벨 문서입니다. 이 형식은 아직 불러올 수 없습니다.");
}

QString saveErrorMessage()
{
    return QStringLiteral("저장중 에러가 발생하였습니다.");
}

QString saveErrorMessage(const QString &path, const QString &reason)
{
    // The path goes through pathInMessage; the reason line is added only when a reason is given.
    QString text = saveErrorMessage() + QStringLiteral("\n파일: ") + plat::pathInMessage(path);
    if (!reason.isEmpty())
        text += QStringLiteral("\n이유: ") + reason;
    return text;
}

QString missingListMessage(const QString &path, bool barcode)
{
    // The two forms differ only in their trailing digit; a carriage return puts the copy
    // instruction on its own line.
    return QStringLiteral("[") + plat::pathInMessage(path) + (barcode ? QStringLiteral("] 파일을 찾을 수 없습니다.2")
                                                 : QStringLiteral("] 파일을 찾을 수 없습니다.1")) +
           QLatin1Char('\r') + QStringLiteral(" 작업 파일과 같은 폴더에 복사하여 주십시오.");
}

QString DerivedListName(const QString &documentPath, QChar letter)
{
    QString name = documentPath;
    // A path shorter than three characters is returned unchanged.
    if (name.size() >= 3)
        name[name.size() - 3] = letter;
    return name;
}

bool IsTemporaryList(const QString &path)
{
    return path.endsWith(QLatin1String(".tmp"), Qt::CaseInsensitive);
}

void WriteTabSheet(QIODevice &stream, const QString &caption)
{
    // The component holds one string property, Caption, under the class name TTabSheet.
    plat::StreamComponentData data;
    data.className = QStringLiteral("TTabSheet");
    plat::StreamProperty p;
    p.name = QStringLiteral("Caption");
    p.value.type = plat::ValueType::String;
    p.value.text = caption;
    data.properties.push_back(std::move(p));
    plat::writeComponentData(stream, data);
}

QString ReadTabSheet(QIODevice &stream)
{
    const plat::StreamComponentData data = plat::readComponentData(stream);
    // The class name is compared without case; any other class ends the read as a stream error.
    if (data.className.compare(QLatin1String("TTabSheet"), Qt::CaseInsensitive) != 0)
        throw plat::StreamReadError(QStringLiteral("A page is not a TTabSheet"));
    // The first Caption property wins; a component without one gives an empty caption.
    for (const plat::StreamProperty &p : data.properties)
        if (p.name.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0)
            return p.value.text;
    return {};
}

LabelDocumentData::LabelDocumentData() = default;
LabelDocumentData::~LabelDocumentData() = default;
LabelDocumentData::LabelDocumentData(LabelDocumentData &&) noexcept = default;
LabelDocumentData &LabelDocumentData::operator=(LabelDocumentData &&) noexcept = default;

namespace {

void readPageBody(QIODevice &stream, PageData &page, const PanelReadOptions &options)
{
    // The count is the last panel index, so n records follow: n = 2 means three records, and a
    // negative count means none.
    const int32_t n = ReadStreamInteger(stream);
    if (n < 0)
        return;
    // Each panel record takes at least its code: a larger count is damage.
    if (int64_t(n) + 1 > stream.bytesAvailable() / 4)
        throw plat::StreamReadError(plat::streamerr::readError());
    for (int64_t i = 0; i <= n; ++i) {
        const int32_t code = ReadStreamInteger(stream);
        if (code != kPanelCode)
            continue; // nothing more is read for another code
        auto panel = std::make_unique<plat::TPanel>();
        plat::readComponent(stream, panel.get());
        ReadPanelObjects(stream, *panel, options);
        page.panels.push_back(std::move(panel));
    }
}

} // namespace

ReadResult ReadDocument(const QByteArray &bytes, LabelDocumentData &data)
{
    // QBuffer needs a non-const array, so the reader works on its own copy.
    QByteArray copy = bytes;
    QBuffer stream(&copy);
    stream.open(QIODevice::ReadOnly);
    const CountryCharsetBatch batch;
    try {
        data.version = ReadStreamInteger(stream);
        // A negative version is damage; a valid one below the first supported version is reported
        // as an older format instead.
        if (data.version < 0)
            return ReadResult::Damaged;
        if (data.version < kFirstVersion)
            return ReadResult::OlderFormat;
        PanelReadOptions options;
        // Versions 2005 and 2006 read their text boxes with the old shift.
        options.oldTextBoxShift = data.version <= kShiftedVersionEnd;
        data.tag = ReadStreamString(stream);
        data.dataList.FileName = ReadStreamString(stream);
        data.dataList.TableName = ReadStreamString(stream);
        data.barcodeList.FileName = ReadStreamString(stream);
        data.barcodeList.TableName = ReadStreamString(stream);
        data.zoom = ReadStreamInteger(stream);
        // The zoom must be 1 to 300, the range the zoom box accepts.
        if (data.zoom < 1 || data.zoom > 300)
            return ReadResult::Damaged;
        // The component read is owned here until it proves to be a work label with a size in
        // range; otherwise returning deletes it.
        std::unique_ptr<plat::Component> read(plat::readComponent(stream, nullptr));
        auto *workLabel = dynamic_cast<TQV_WorkLabel *>(read.get());
        if (!workLabel || !workLabel->LabelSize() || !workLabel->LabelSize()->InRange())
            return ReadResult::Damaged;
        // Ownership moves from read to data.workLabel without deleting the component.
        read.release();
        data.workLabel.reset(workLabel);
        while (!stream.atEnd()) {
            const int32_t code = ReadStreamInteger(stream);
            // Any code other than the two page codes is damage, including bytes left after the
            // last page.
            if (code != kLabelPageCode && code != kMasterPageCode)
                return ReadResult::Damaged;
            PageData page;
            page.caption = ReadTabSheet(stream);
            readPageBody(stream, page, options);
            (code == kMasterPageCode ? data.masterPages : data.labelPages).push_back(std::move(page));
        }
    } catch (const plat::StreamReadError &) {
        // A stream error can leave data partly filled; callers use nothing from it when the result
        // is not Ok.
        return ReadResult::Damaged;
    }
    // A document has label pages, and a master page unless its tag says it
    // has none; a file cut before them is damaged.
    if (data.labelPages.empty())
        return ReadResult::Damaged;
    if (data.masterPages.empty() && data.tag != QLatin1String(kTagWithoutMaster))
        return ReadResult::Damaged;
    return ReadResult::Ok;
}

} // namespace LabelDocument
