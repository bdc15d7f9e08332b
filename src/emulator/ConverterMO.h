#pragma once

#include "emulator/ModbusMap.h"

#include <QByteArray>
#include <QtGlobal>
#include <array>
#include <memory>

class TVirtualDevice;
class TVirtualDeviceManager;

// Answers Modbus RTU requests (functions 3 and 16) as the emulated devices: a device's own register
// block where it has one (a request on such a block that the device refuses gets exception 2),
// otherwise the request becomes a Nerix request through the device type's register map. One buffer
// holds the request and, once processed, the answer.
class TConverterMO {
public:
    static constexpr int kBufferSize = 70;

    explicit TConverterMO(TVirtualDeviceManager* Manager);
    ~TConverterMO();
    TConverterMO(const TConverterMO&) = delete;
    TConverterMO& operator=(const TConverterMO&) = delete;

    // Puts a received request into the buffer; false, and an empty buffer, when it cannot hold it.
    bool SetRequest(const quint8* Data, int Count);
    // Validates the buffered request, then serves it by TryDirectRead or TryDirectWrite or else
    // ConvertAndServe. True when the buffer now holds an answer of Count() bytes.
    bool ProcessModbusRequest();
    // The device's own block (the KVD-AIK-BUS measurement block).
    bool TryDirectRead();
    // A write into the device's own block (the map constructor's configuration).
    bool TryDirectWrite();
    // Through the register map and the device's Nerix registers.
    bool ConvertAndServe();

    // Request and answer in one: the answer's bytes, or false for no answer.
    bool Process(const QByteArray& Request, QByteArray& Answer);

    const quint8* Buffer() const { return FBuffer.data(); }
    int Count() const { return FCount; }
    void Clear() { FCount = 0; }
    const TModbusMapManager& Maps() const { return *FMaps; }

private:
    quint16 Word(int Offset) const {
        return quint16((FBuffer[size_t(Offset)] << 8) | FBuffer[size_t(Offset) + 1]);
    }
    void Finish(int Length);
    // The device the buffered request is addressed to, or nothing.
    TVirtualDevice* AddressedDevice() const;
    // Turns the buffered request into an exception answer with Code.
    bool Exception(quint8 Code);

    TVirtualDeviceManager* FManager;
    std::unique_ptr<TModbusMapManager> FMaps;
    std::array<quint8, kBufferSize> FBuffer{};
    int FCount = 0;
};
