#include "emulator/VirtualChannel.h"

#include "bus/BaudRate.h"
#include "bus/CPDrv.h"
#include "emulator/VirtualDevice.h"
#include "emulator/VirtualDeviceManager.h"
#include "model/BusSettings.h"
#include "model/ZUVOModule.h"
#include "platform/Ticks.h"
#include "protocol/TransferProtocol.h"

#include <algorithm>
#include <bit>

TCustomVirtualChannel::TCustomVirtualChannel(TVirtualDevice* Device, quint8 Number, TVirtualChannelKind Kind)
    : FDevice(Device), FNumber(Number), FKind(Kind) {}

TCustomVirtualChannel::~TCustomVirtualChannel() = default;

void TCustomVirtualChannel::SetInput(float X) {
    FInput = X;
    if (OnInputChange)
        OnInputChange();
}

void TCustomVirtualChannel::HoldInput(int Ms) {
    FHeldUntil = TickCount() + quint64(std::max(Ms, 0));
}

bool TCustomVirtualChannel::InputHeld() const {
    return TickCount() < FHeldUntil;
}

float TCustomVirtualChannel::OutputAsFloat() const {
    return std::bit_cast<float>(Output());
}

void TCustomVirtualChannel::SetOutputFloat(float Value) {
    SetOutput(std::bit_cast<quint32>(Value));
}

void TCustomVirtualChannel::MarkSettingsChanged() {
    if (FDevice)
        FDevice->SetSettingsChanged(true);
}

bool TCustomVirtualChannel::Process(TNerixRequest& Request) {
    if (Request.IsRead()) {
        const std::optional<quint32> value = ReadRegister(Request.Register);
        if (!value)
            return false;
        Request.Value = *value;
        return true;
    }
    return WriteRegister(Request.Register, Request.Value);
}

TVirtualSystemChannel::TVirtualSystemChannel(TVirtualDevice* Device, quint32 TypeCode, quint32 ChannelMask)
    : TCustomVirtualChannel(Device, 0, vkSystem), FTypeCode(TypeCode), FChannelMask(ChannelMask),
      FMachineTimeSetAt(TickCount()) {}

quint32 TVirtualSystemChannel::MachineTime() const {
    // Wraps at 32 bits as the device's own counter does.
    return quint32(FMachineTimeSet + (TickCount() - FMachineTimeSetAt) / 1000);
}

void TVirtualSystemChannel::SetMachineTime(quint32 Seconds) {
    FMachineTimeSet = Seconds;
    FMachineTimeSetAt = TickCount();
}

quint32 TVirtualSystemChannel::BusSettingsWord() const {
    // The address, fixed for the device's life, and the line the emulator listens on: what a
    // device on that line would say of itself.
    TBusSettings bus;
    bus.Address = FAddress;
    const TVirtualDeviceManager* manager = Device() ? Device()->Manager() : nullptr;
    if (manager) {
        const TCommPortDriver& port = manager->Port();
        const TBaudRate rate = BaudRateOfBits(port.BaudRateValue());
        bus.BaudCode = quint8(rate == brCustom ? br9600 : rate);
        bus.Protocol =
            quint8(manager->Protocol() == TVirtualDeviceManager::kProtocolModbus ? tpModbus : tpNerix);
        // TParity and TStopBits count as the word's codes do.
        bus.ParityCode = quint8(port.Parity());
        bus.StopBitsCode = quint8(port.StopBits());
    }
    return bus.Encode();
}

bool TVirtualSystemChannel::UnlockCheck() {
    const bool open = FUnlockSlot == kUnlockCode;
    FUnlockSlot = 0;
    return open;
}

std::optional<quint32> TVirtualSystemChannel::ReadRegister(quint16 Register) {
    switch (Register) {
    case spTypeCode:
        return FTypeCode;
    case spSerialNumber:
        return FSerialNumber;
    case spChannelMask:
        return FChannelMask;
    case 3:
        return BusSettingsWord();
    case spFirmwareVersion:
        return kFirmwareVersion;
    case spMachineTime:
        return MachineTime();
    default:
        return std::nullopt;
    }
}

bool TVirtualSystemChannel::WriteRegister(quint16 Register, quint32 Value) {
    switch (Register) {
    case spSerialNumber:
        if (!UnlockCheck())
            return false;
        FSerialNumber = Value;
        return true;
    case spChannelMask:
        if (!UnlockCheck())
            return false;
        FChannelMask = Value;
        return true;
    case spSaveToFlash:
        if (OnStore)
            OnStore();
        return true;
    case spRestoreFromFlash:
        if (OnRestore)
            OnRestore();
        return true;
    case spUnlock:
        FUnlockSlot = Value;
        return true;
    case spMachineTime:
        SetMachineTime(Value);
        return true;
    default:
        return false;
    }
}
