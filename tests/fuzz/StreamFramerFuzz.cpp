// The passive monitor's frame splitter, whatever the line carries and however it arrives: every byte
// fed comes out once, in order, in exactly one frame (nothing lost, nothing made up); a frame it
// calls intact ends where a length and a CRC agree; no frame is longer than the splitter's limit.
//
// Input: byte 0 bit 0 chooses Modbus RTU (else Nerix); then chunks, each a header byte and its bytes:
// the header's low 5 bits the chunk's length, its top 3 bits the pause before it (0, 1 ms, 5 ms,
// 19 ms, 21 ms, 100 ms, 999 ms, 1001 ms), around the splitter's gap and its stale limit.
#include "protocol/Crc16.h"
#include "protocol/StreamFramer.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    static constexpr qint64 kPausesMs[] = {0, 1, 5, 19, 21, 100, 999, 1001};
    TStreamFramer framer(data[0] & 1 ? tpModbus : tpNerix);
    std::vector<quint8> fed;
    std::vector<quint8> framed;
    framer.OnFrame = [&](const quint8* frame, int length, TFrameRole, bool intact, qint64) {
        if (length <= 0 || length > TStreamFramer::kLimit)
            std::abort();
        if (intact && (length < 4 || Crc16(frame, length) != 0))
            std::abort();
        framed.insert(framed.end(), frame, frame + length);
    };
    qint64 ticks = 1'000'000'000;
    for (size_t at = 1; at < size;) {
        const quint8 header = data[at++];
        const size_t length = std::min<size_t>(header & 0x1F, size - at);
        ticks += kPausesMs[header >> 5] * 1'000'000;
        framer.Poll(ticks);
        framer.Feed(data + at, int(length), ticks);
        fed.insert(fed.end(), data + at, data + at + length);
        at += length;
        if (framer.Pending() < 0 || framer.Pending() > TStreamFramer::kLimit)
            std::abort();
    }
    framer.Flush();
    if (framer.Pending() != 0 || framed != fed)
        std::abort();
    return 0;
}
