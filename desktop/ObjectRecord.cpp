#include "desktop/ObjectRecord.h"

#include "objects/QV_SerialNumber.h"
#include "objects/QV_ShapeTable.h"
#include "objects/QV_TextEdit.h"
#include "platform/ComponentStream.h"
#include "platform/ControlContainer.h"
#include "platform/PublishedProperties.h"
#include "sheet/CountryFont.h"
#include "sheet/QV_Common.h"
#include "sheet/Rulers.h"
#include "sheet/WorkLabel.h"

#include <map>
#include <memory>
#include <typeindex>

namespace {

std::map<int32_t, ObjectKind> &kinds()
{
    static std::map<int32_t, ObjectKind> k;
    return k;
}

const ObjectKind *kindOf(int32_t code)
{
    const auto it = kinds().find(code);
    return it == kinds().end() ? nullptr : &it->second;
}

// Codes found, by class (class tests depend on the class alone).
std::map<std::type_index, int32_t> &foundCodes()
{
    static std::map<std::type_index, int32_t> found;
    return found;
}

// at100: written through the object's view at 100 % (ISheetObject::ViewAt100).
void writeRecord(QIODevice &stream, int32_t code, plat::Component &object, bool at100 = false)
{
    const ObjectKind *k = kindOf(code);
    if (k && k->beforeWrite)
        k->beforeWrite(object);
    try {
        plat::WriteView view;
        if (const auto *o = at100 ? dynamic_cast<const ISheetObject *>(&object) : nullptr)
            o->ViewAt100(view);
        WriteStreamInteger(stream, code);
        plat::writeComponent(stream, object, view);
    } catch (...) {
        if (k && k->afterWrite)
            k->afterWrite(object);
        throw;
    }
    if (k && k->afterWrite)
        k->afterWrite(object);
}

using ControlPtr = std::unique_ptr<plat::GraphicControl>;

// The component read for a code must be a control of exactly the code's class.
ControlPtr checkedControl(plat::Component *read, const ObjectTypeInfo &type)
{
    std::unique_ptr<plat::Component> holder(read);
    if (read->className().compare(QLatin1String(type.className), Qt::CaseInsensitive) != 0)
        throw plat::StreamReadError(QStringLiteral("Object code %1 holds a %2, not a %3")
                                        .arg(type.code)
                                        .arg(read->className(), QLatin1String(type.className)));
    auto *control = dynamic_cast<plat::GraphicControl *>(read);
    if (!control)
        throw plat::StreamReadError(QStringLiteral("%1 is not a control").arg(read->className()));
    if (!ObjectBoundsInRange(control->BoundsRect()))
        throw plat::StreamReadError(QStringLiteral("%1 lies outside any sheet").arg(read->className()));
    holder.release();
    return ControlPtr(control);
}

// Old documents placed right and centre aligned text boxes further left.
void shiftOldTextBox(TQV_TextEdit &box)
{
    const plat::TFont &f = box.Font();
    if (box.AlignMent() == taRightJustify)
        box.SetLeft(box.Left() + std::abs(f.Height()) + f.Size() / 3);
    else if (box.AlignMent() == taCenter)
        box.SetLeft(box.Left() + std::abs(f.Height() / 2) + f.Size() / 3);
}

// Records are read first and placed only when the whole list was read.
std::vector<plat::GraphicControl *> place(std::vector<ControlPtr> &read, plat::ControlContainer &parent)
{
    std::vector<plat::GraphicControl *> placed;
    placed.reserve(read.size());
    for (ControlPtr &c : read) {
        c->SetParent(&parent);
        placed.push_back(c.release());
    }
    return placed;
}

// A serial number is written with AutoSize off and gets its own AutoSize
// back after its record (switched on, a size other than its text's would
// change, and the next save would differ from the file); read from a panel
// list it shows the caption read; pasted, it has AutoSize switched on.
ObjectKind serialNumberKind(std::function<bool(const plat::Component &)> isKind)
{
    const auto serial = [](plat::Component &c) -> TQV_SerialNumber & { return static_cast<TQV_SerialNumber &>(c); };
    auto wasAutoSize = std::make_shared<bool>(false);
    return ObjectKind{
        std::move(isKind),
        [serial, wasAutoSize](plat::Component &c) {
            *wasAutoSize = serial(c).AutoSize();
            serial(c).SetAutoSize(false);
        },
        [serial, wasAutoSize](plat::Component &c) { serial(c).SetAutoSize(*wasAutoSize); },
        [serial](plat::Component &c) { serial(c).SetDisplayText(serial(c).Caption()); },
        [serial](plat::Component &c) {
            // The text is built again from what was read (a record may lack
            // a part of it), and the size then follows that text.
            serial(c).SetDisplayText(serial(c).FormatSerialText());
            serial(c).SetAutoSize(false);
            serial(c).SetAutoSize(true);
        },
    };
}

// A table whose records do not agree with its rows and columns is a read
// error.
ObjectKind shapeTableKind(std::function<bool(const plat::Component &)> isKind)
{
    const auto check = [](plat::Component &c) {
        if (static_cast<TQV_ShapeTable &>(c).LoadFailed())
            throw plat::StreamReadError(QStringLiteral("The table's rows, columns and cells do not agree"));
    };
    return ObjectKind{
        std::move(isKind), {}, {}, check, check,
    };
}

} // namespace

const ObjectTypeInfo *ObjectTypeByCode(int32_t code)
{
    return ObjectKindByCode(code);
}

void RegisterObjectKind(int32_t code, ObjectKind kind)
{
    kinds()[code] = std::move(kind);
    foundCodes().clear();
}

int32_t PanelRecordCode(const plat::Component &object)
{
    const std::type_index key(typeid(object));
    if (const auto it = foundCodes().find(key); it != foundCodes().end())
        return it->second;
    int32_t found = 0;
    for (const ObjectKindRow &row : ObjectKindRows())
        if (const ObjectKind *k = kindOf(row.code);
            (row.programs & kpVellora) && k && k->isKind && k->isKind(object)) {
            found = row.code;
            break;
        }
    foundCodes().emplace(key, found);
    return found;
}

int32_t SelectedRecordCode(const plat::Component &object)
{
    return PanelRecordCode(object);
}

void RegisterStreamClasses()
{
    RegisterSheetClasses();
    RegisterRulerClasses();
    // Design objects: each kind's stream class and its record steps.
    RegisterDesignObjectClasses();
    // A kind's extra steps come with its row: a class that lost its row
    // has none (and fails the kind table's checks by name).
    for (const ObjectKindRow &row : ObjectKindRows()) {
        if (row.code == tcSerialNumber)
            RegisterObjectKind(row.code, serialNumberKind(row.isKind));
        else if (row.code == tcShapeTable)
            RegisterObjectKind(row.code, shapeTableKind(row.isKind));
        else
            RegisterObjectKind(row.code, ObjectKind{row.isKind, {}, {}, {}, {}});
    }
}

void WriteObjectRecord(QIODevice &stream, int32_t code, const plat::Component &object)
{
    WriteStreamInteger(stream, code);
    plat::writeComponent(stream, object);
}

namespace {

// A panel's object as showing its label at 100 % leaves it (its fonts and
// sizes at 100 %, ApplyZoomFont), so that the bytes never depend on whether
// the label was shown; the object itself stays as it is: the record is
// written through its view at 100 %. What the readers refuse (bounds outside
// any sheet) is written as it stands (their errors tell).
void writeSettled(QIODevice &stream, int32_t code, plat::GraphicControl &c)
{
    writeRecord(stream, code, c, ObjectBoundsInRange(c.BoundsRect()));
}

} // namespace

int WritePanelObjects(QIODevice &stream, const plat::ControlContainer &panel, bool skipListCopy,
                      const DataListCopyHook &copyDataLists)
{
    std::vector<std::pair<int32_t, plat::GraphicControl *>> records;
    for (plat::GraphicControl *c : panel.controls())
        if (const int32_t code = PanelRecordCode(*c))
            records.emplace_back(code, c);
    WriteStreamInteger(stream, static_cast<int32_t>(records.size()) - 1);
    bool barcodeCopied = false, labelCopied = false;
    for (auto &[code, c] : records) {
        if (!skipListCopy && copyDataLists) {
            if ((code == tcBarcode || code == tc2DBarcode) && !barcodeCopied) {
                barcodeCopied = true;
                copyDataLists(code);
            } else if (code == tcGuideLabel && !labelCopied) {
                labelCopied = true;
                copyDataLists(code);
            }
        }
        writeSettled(stream, code, *c);
    }
    return static_cast<int>(records.size());
}

bool WriteSelectedObject(QIODevice &stream, plat::Component &object)
{
    const int32_t code = SelectedRecordCode(object);
    if (!code)
        return false;
    writeRecord(stream, code, object);
    return true;
}

std::vector<plat::GraphicControl *> ReadPanelObjects(QIODevice &stream, plat::ControlContainer &panel,
                                                     const PanelReadOptions &options)
{
    const int32_t n = ReadStreamInteger(stream);
    if (n < 0)
        return {};
    const CountryCharsetBatch batch;
    std::vector<ControlPtr> read;
    for (int64_t i = 0; i <= n; ++i) {
        const int32_t code = ReadStreamInteger(stream);
        std::unique_ptr<plat::Component> component(plat::readComponent(stream, nullptr));
        const ObjectTypeInfo *type = ObjectTypeByCode(code);
        if (!type || !(type->programs & kpVellora))
            continue; // read and discarded
        ControlPtr control = checkedControl(component.release(), *type);
        if (code == tcTextEdit && options.oldTextBoxShift)
            shiftOldTextBox(static_cast<TQV_TextEdit &>(*control));
        if (const ObjectKind *k = kindOf(code); k && k->afterPanelRead)
            k->afterPanelRead(*control);
        read.push_back(std::move(control));
    }
    std::vector<plat::GraphicControl *> placed = place(read, panel);
    for (plat::GraphicControl *c : placed) {
        if (options.wireObject)
            options.wireObject(c);
        if (options.reapplyBounds) {
            c->SetLeft(c->Left());
            c->SetTop(c->Top());
        }
    }
    return placed;
}

std::unique_ptr<plat::GraphicControl> ReadObjectOfType(QIODevice &stream, const ObjectTypeInfo &type,
                                                       plat::Component *owner)
{
    std::unique_ptr<plat::Component> instance(
        plat::ClassRegistry::global().create(QLatin1String(type.className), owner));
    // Reading into the instance makes a stream of another class an error.
    plat::readComponent(stream, instance.get());
    return checkedControl(instance.release(), type);
}

std::vector<plat::GraphicControl *> ReadPastedObjects(QIODevice &stream, plat::ControlContainer &parent,
                                                      uint16_t pasteCount, plat::Component *owner,
                                                      const std::function<void(plat::GraphicControl *)> &wireObject)
{
    if (stream.atEnd())
        return {};
    const int d = pasteCount * 5;
    const int32_t n = ReadStreamInteger(stream);
    if (n < 0)
        return {};
    const CountryCharsetBatch batch;
    std::vector<ControlPtr> read;
    for (int64_t i = 0; i <= n; ++i) {
        const int32_t code = ReadStreamInteger(stream);
        const ObjectTypeInfo *type = ObjectTypeByCode(code);
        if (!type || !(type->programs & kpVellora))
            throw plat::StreamReadError(QStringLiteral("Object code %1 cannot be pasted").arg(code));
        ControlPtr control = ReadObjectOfType(stream, *type, owner);
        if (const ObjectKind *k = kindOf(code); k && k->afterPaste)
            k->afterPaste(*control);
        read.push_back(std::move(control));
    }
    std::vector<plat::GraphicControl *> placed = place(read, parent);
    for (plat::GraphicControl *c : placed) {
        c->SetBounds(c->Left() + d, c->Top() + d, c->Width(), c->Height());
        if (wireObject)
            wireObject(c);
    }
    return placed;
}
