/*
 * Sets the label's time and date texts at construction, in the system locale's long time and short
 * date formats.
 */
#include "legacy/DateTimeLabel.h"

#include <QDateTime>
#include <QLocale>

TDateTimeLabel::TDateTimeLabel(plat::Component *owner) : TGuideLabel(owner)
{
    const QDateTime now = QDateTime::currentDateTime();
    TimeText = QLocale::system().toString(now.time(), QLocale::LongFormat);
    DateText = QLocale::system().toString(now.date(), QLocale::ShortFormat);
}
