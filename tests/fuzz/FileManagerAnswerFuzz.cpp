// Whatever a weight controller's file manager answers, listing its files and copying one from and to
// it ends (a device that answers nothing more ends every loop), a listing holds at most the files a
// count byte can name with names no longer than the limit, and a copy from the device holds the bytes
// its words carried and, when it is done, the size the listing gave, never a word's worth more.
//
// Input: byte 0 the size the listing gave for the file read (times 3, plus bit 7: the file is
// "Passport.txt"); then one answer per attempt of the access point, five bytes each: a control byte
// (bit 0: no answer; bit 1: a broken CRC; bit 2: an answer about another property) and the four
// bytes of the value. When the input runs out the device is silent.
#include "FakeClock.h"
#include "files/FileTransfer.h"
#include "model/DiscreteModules.h"
#include "model/FileMgrObject.h"
#include "protocol/Crc16.h"
#include "protocol/NerixBuffer.h"
#include "support/FakeAccessPoint.h"

#include <QByteArray>
#include <QString>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    size_t at = 1;
    long exchanges = 0;
    // Every answer takes five input bytes; a silent device fails an attempt at once. A loop that
    // goes on long past both has stopped listening to the answers.
    const long limit = long(size) + 10'000;
    TFakeAccessPoint ap([&](const QByteArray& request, int answerLength) -> QByteArray {
        AdvanceClockMs(1);
        if (++exchanges > limit)
            std::abort();
        if (request.size() != kNerixFrameSize || answerLength != kNerixFrameSize || size - at < 5)
            return {};
        const quint8 control = data[at];
        QByteArray answer = request;
        for (int i = 0; i < 4; ++i)
            answer[5 + i] = char(data[at + 1 + i]);
        at += 5;
        if (control & 1)
            return {};
        if (control & 4)
            answer[4] = char(answer[4] ^ 0x40);
        PutCrc16(reinterpret_cast<quint8*>(answer.data()), kNerixFrameSize - 2);
        if (control & 2)
            answer[kNerixFrameSize - 1] = char(answer[kNerixFrameSize - 1] ^ 0x01);
        return answer;
    });
    ap.SetTryCount(2);
    ap.SetActive(true);
    TP340BUS module; // the weight controller, whose file manager this is
    module.SetAP(&ap);
    module.SetAddress(7);
    TFileMgrObject& object = module.FileMgr();

    std::vector<TDeviceFile> files;
    ListDeviceFiles(object, files);
    if (files.size() > 255)
        std::abort();
    for (const TDeviceFile& file : files)
        if (file.Name.size() > TFileMgrObject::kMaxNameLength)
            std::abort();

    const qint64 listed = qint64(data[0] & 0x7F) * 3;
    const QString name = data[0] & 0x80 ? QStringLiteral("Passport.txt") : QStringLiteral("Log.bin");
    TFileTransfer transfer(object);
    qint64 carried = 0;
    transfer.OnData = [&](const QByteArray& bytes, quint32) { carried += bytes.size(); };
    QByteArray copy;
    const TTransferResult read = transfer.ReadFile(0, name, listed, copy);
    if (copy.size() != carried || transfer.Offset() != carried)
        std::abort();
    if (read == TTransferResult::Done && listed > 0 && !(data[0] & 0x80) &&
        (copy.size() < listed || copy.size() >= listed + 3))
        std::abort();

    const QByteArray text("twelve bytes");
    const TTransferResult written = transfer.WriteFile(0, text);
    if (transfer.Offset() > text.size() ||
        (written == TTransferResult::Done && transfer.Offset() != text.size()))
        std::abort();
    return 0;
}
