#pragma once
// A device that is open but takes no byte, as a full disk.
#include <QIODevice>

namespace refusing {

class RefusingDevice : public QIODevice {
public:
    RefusingDevice() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64) override { return -1; }
};

} // namespace refusing
