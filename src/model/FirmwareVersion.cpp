#include "model/FirmwareVersion.h"

QString FirmwareVersionText(quint32 Word) {
    auto two = [](quint32 Value) { return QStringLiteral("%1").arg(Value, 2, 10, QLatin1Char('0')); };
    const quint32 a = Word & 0xFF;
    const quint32 b = (Word >> 8) & 0xFF;
    const quint32 c = (Word >> 16) & 0x1F;
    const quint32 d = (Word >> 21) & 0x07;
    const quint32 e = Word >> 24;
    QString text = QStringLiteral("20") + two(a) + QLatin1Char('.') + two(b) + QLatin1Char('.') + two(c) +
                   QStringLiteral("::i");
    if (e != 0)
        text += QString::number(e);
    return text + QLatin1Char('.') + QString::number(d);
}
