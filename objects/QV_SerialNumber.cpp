#include "objects/QV_SerialNumber.h"

#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "sheet/ObjectSetter.h"

TQV_SerialNumber::TQV_SerialNumber(plat::Component *owner) : TQV_GuideLabel(owner)
{
    FDisplayText = ReadLabelDatText(QStringLiteral("SerialNumm"), QStringLiteral("fCaption"));
    Font().SetName(QStringLiteral("굴림"));
    Font().SetSize(10);
}

const plat::PropertyList &TQV_SerialNumber::publishedProperties() const
{
    using T = TQV_SerialNumber;
    static const plat::PropertyList list = [] {
        auto b = plat::describe<T>(QStringLiteral("TQV_SerialNumber"), &customGuideLabelProperties());
        addGuideLabelProperties(b, false);
        b.set("Anchors", {QStringLiteral("akLeft"), QStringLiteral("akTop"), QStringLiteral("akRight"),
                          QStringLiteral("akBottom")},
              &T::Anchors, &T::SetAnchors)
            .def((1 << akLeft) | (1 << akTop))
            .enumeration("BiDiMode",
                         {QStringLiteral("bdLeftToRight"), QStringLiteral("bdRightToLeft"),
                          QStringLiteral("bdRightToLeftNoAlign"), QStringLiteral("bdRightToLeftReadingOnly")},
                         &T::BiDiMode, &T::SetBiDiMode)
            .def(bdLeftToRight)
            .object("Constraints", &plat::sizeConstraintsProperties, [](T &t) { return &t.Constraints(); })
            .enumeration("DragKind", {QStringLiteral("dkDrag"), QStringLiteral("dkDock")}, &T::DragKind,
                         &T::SetDragKind)
            .def(dkDrag)
            .string("Postfix", &T::Postfix, &T::SetPostfix)
            .string("Prefix", &T::Prefix, &T::SetPrefix)
            .integer("StartNum", &T::StartNum, &T::SetStartNum)
            .integer("ImsiSerialNum", &T::ImsiSerialNum, &T::SetImsiSerialNum)
            .integer("EndNum", &T::EndNum, &T::SetEndNum)
            .integer("IncNum", &T::IncNum, &T::SetIncNum)
            .string("BuffCaption", &T::BuffCaption, &T::SetBuffCaption)
            .integer("Cipher", &T::Cipher, &T::SetCipher)
            .boolean("ParentBiDiMode", &T::ParentBiDiMode, &T::SetParentBiDiMode)
            .def(true);
        return b.build();
    }();
    return list;
}

QString TQV_SerialNumber::ReadLabelDatText(const QString &section, const QString &key)
{
    return plat::IniFile::forProgramFile(QStringLiteral("Label.dat"))
        .readString(section, key, QStringLiteral("Null"), plat::IniFile::ProfileBufferSize);
}

bool TQV_SerialNumber::SetFontName(const QString &name, const FontCommandRules &rules)
{
    if (rules.fitOnce)
        return TQV_GuideLabel::SetFontName(name, rules);
    SetAutoSize(true);
    Font().SetName(name);
    Repaint();
    SetAutoSize(false);
    return true;
}

bool TQV_SerialNumber::SetFontSize(int size, int shown, const FontCommandRules &rules)
{
    if (rules.fitOnce)
        return TQV_GuideLabel::SetFontSize(size, shown, rules);
    SetAutoSize(true);
    SetImsiFontSize(size);
    Font().SetSize(shown);
    Repaint();
    SetAutoSize(true);
    return true;
}

void TQV_SerialNumber::SetPostfix(const QString &value)
{
    FPostfix = value;
    Invalidate();
}

void TQV_SerialNumber::SetPrefix(const QString &value)
{
    FPrefix = value;
    Invalidate();
}

void TQV_SerialNumber::SetStartNum(int64_t value)
{
    FStartNum = plat::ClampToInt(value);
    rebuild();
    Invalidate();
}

void TQV_SerialNumber::SetEndNum(int value)
{
    FEndNum = value;
    Invalidate();
}

void TQV_SerialNumber::SetIncNum(int value)
{
    FIncNum = value;
    Invalidate();
}

void TQV_SerialNumber::SetBuffCaption(const QString &value)
{
    if (!assignChanged(FBuffCaption, value))
        return;
    Invalidate();
}

void TQV_SerialNumber::SetCipher(uint16_t value)
{
    if (value == FCipher)
        return;
    FCipher = value == 0 ? 1 : value;
    Invalidate();
}

QString TQV_SerialNumber::FormatNumber() const
{
    const QString digits = QString::number(FStartNum);
    return digits.size() < FCipher ? QString(FCipher - digits.size(), QLatin1Char('0')) + digits : digits;
}

QString TQV_SerialNumber::FormatSerialText(const QDateTime &now) const
{
    QString text = FBuffCaption;
    text.replace(QLatin1String("{SerialNo}"), FormatNumber(), Qt::CaseSensitive);
    if (text.contains(QLatin1String("{Date}")))
        text.replace(QLatin1String("{Date}"), now.date().toString(QStringLiteral("yyyy-MM-dd")), Qt::CaseSensitive);
    if (text.contains(QLatin1String("{Time}")))
        text.replace(QLatin1String("{Time}"), now.time().toString(QStringLiteral("HH:mm:ss")), Qt::CaseSensitive);
    return FPrefix + text + FPostfix;
}

void TQV_SerialNumber::rebuild()
{
    FDisplayText = FormatSerialText();
}

bool TQV_SerialNumber::NextSerialNumber()
{
    const int64_t S = FStartNum, E = FEndNum, I = FIncNum;
    bool taken = false;
    if (FCountUp && S < E && I > 0) {
        if (S + I <= E) {
            FStartNum = int(S + I);
            taken = true;
            rebuild();
        }
    } else if (!FCountUp && S > E && I < 0) {
        if (S + I >= E) {
            FStartNum = int(S + I);
            taken = true;
            rebuild();
        }
    } else {
        // At or beyond the end, or a step that never reaches it.
        FStartNum = FImsiSerialNum;
        rebuild();
    }
    Invalidate();
    return taken;
}

void TQV_SerialNumber::Paint(plat::Canvas &canvas)
{
    rebuild();
    SetCaption(FDisplayText);
    TQV_GuideLabel::Paint(canvas);
}

void TQV_SerialNumber::DrawOnSheet(plat::Canvas &canvas, const QRect &target, const SheetDrawContext &context)
{
    Q_UNUSED(context);
    canvas.StretchDraw(target, RenderToMetafile());
}

void TQV_SerialNumber::DrawComposed(plat::Canvas &canvas, const QRect &target, const SheetComposeContext &context)
{
    Q_UNUSED(context);
    rebuild();
    DrawStretched(canvas, target);
}

void RegisterSerialNumberClass()
{
    plat::ClassRegistry::global().registerClass<TQV_SerialNumber>(QStringLiteral("TQV_SerialNumber"));
}
