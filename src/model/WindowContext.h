#pragma once

#include "model/DeviceRegister.h"
#include "model/Ranges.h"

#include <QString>
#include <QtGlobal>

class TAccessPoint;
class TPowerRsBus;
class TZUVOModule;

// What a device window reads of the program: the catalogue, the ranges table, the devices the last
// search found, and what is current (device, its module, the access point, the channel, whether the
// emulator runs). The program's application context is one; tests make their own.
class TWindowContext {
public:
    TWindowContext() = default;
    virtual ~TWindowContext();
    TWindowContext(const TWindowContext&) = delete;
    TWindowContext& operator=(const TWindowContext&) = delete;

    TDeviceRegister DeviceRegister;
    TPrTbl RangesTable;
    TDevicePropsList Devices;

    TDeviceProps* CurrentDevice = nullptr;
    TZUVOModule* CurrentModule = nullptr;
    TAccessPoint* CurrentAccessPoint = nullptr;
    qint16 CurrentChannel = 0;
    bool EmulatorActive = false;

    // The type code of the current device; 0xFFFF (no such type) without one.
    quint32 CurrentTypeCode() const;
    // "KVD-AIK-BUS 0x05": the current device as a message names it; empty without one.
    QString CurrentDeviceName() const;

    // The speed of the serial bus in bit/s, as the windows show it.
    virtual quint32 BusBaudRate() const = 0;
    // The serial bus, for the windows that time their own exchanges on it (the oscilloscope).
    virtual TPowerRsBus* SerialBus() = 0;
    // The access point of the serial bus (beside the UDP and TCP ones).
    virtual const TAccessPoint* SerialAccessPoint() const = 0;
    // The template serving a type code, or nothing when its family is not part of this build.
    virtual TZUVOModule* TemplateFor(quint16 TypeCode) const = 0;
    // Points the template of the current device at it: its address, protocol and the current access
    // point; the bus runs at the device's speed. A type without a template leaves no current module.
    virtual void SelectCurrentModule() = 0;
};
