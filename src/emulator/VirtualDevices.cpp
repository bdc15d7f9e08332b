#include "emulator/VirtualDevices.h"

#include "emulator/VirtualAnalogChannels.h"
#include "emulator/VirtualAuxiliaryChannels.h"
#include "emulator/VirtualDiscreteChannels.h"
#include "emulator/VirtualFileManager.h"
#include "emulator/VirtualThermometer.h"

#include <array>
#include <bit>
#include <cstring>

TVirtualKVDAIKBUS::TVirtualKVDAIKBUS(TVirtualDeviceManager* Manager) : TVirtualDevice(Manager, 0, 15) {
    AddChannels<TVirtualAIChannel>(1, 4);
}

bool TVirtualKVDAIKBUS::ReadModbusBlock(quint16 Start, quint16 Count, bool IsRead, quint8* Data) {
    if (!IsRead || !Data || Count == 0 || Start < kBlockStart || Start > kBlockLast ||
        int(Start) + int(Count) - 1 > kBlockLast)
        return false;
    // Built anew for every request, so a read always sees the outputs of this moment.
    std::array<quint8, 20> block{};
    auto put = [&](int Index, quint32 Bits) {
        for (int b = 0; b < 4; ++b)
            block[size_t(Index * 4 + b)] = quint8(Bits >> (24 - 8 * b));
    };
    for (int i = 0; i < 4; ++i) {
        const TCustomVirtualChannel* channel = ChannelAt(i);
        put(i, channel ? channel->Output() : 0);
    }
    put(4, std::bit_cast<quint32>(32.5f));
    std::memcpy(Data, block.data() + (Start - kBlockStart) * 2, size_t(Count) * 2);
    return true;
}

TVirtualKVDAI8BUS::TVirtualKVDAI8BUS(TVirtualDeviceManager* Manager) : TVirtualDevice(Manager, 1, 255) {
    AddChannels<TVirtualAI8Channel>(1, 8);
}

// The channel masks name every object a module answers on, its manager and health controller
// included, as the modules themselves report them: the device properties window lists an object
// only when its bit is set, so a mask of the inputs and outputs alone would hide the manager and
// controller windows.

TVirtualKVDAOBUS::TVirtualKVDAOBUS(TVirtualDeviceManager* Manager) : TVirtualDevice(Manager, 2, 0x1F) {
    AddChannels<TVirtualAOChannel>(1, 4);
    AddAuxiliary<TVirtualAOHealthController>(5);
}

TVirtualKVDAO6BUS::TVirtualKVDAO6BUS(TVirtualDeviceManager* Manager) : TVirtualDevice(Manager, 3, 0x7F) {
    AddChannels<TVirtualAOChannel>(1, 6);
    AddAuxiliary<TVirtualAOHealthController>(7);
}

TVirtualKVDDIBUS::TVirtualKVDDIBUS(TVirtualDeviceManager* Manager) : TVirtualDevice(Manager, 4, 0x4FF) {
    AddChannels<TVirtualDIChannel>(1, 8);
    AddAuxiliary<TVirtualDIOManager>(11);
}

// The mask covers the eight outputs only; inputs 9 and 10 are served all the same. This model
// emulates no manager or controller: its objects 9 and 10 are those inputs.
TVirtualKVDDOBUS::TVirtualKVDDOBUS(TVirtualDeviceManager* Manager) : TVirtualDevice(Manager, 5, 255) {
    AddChannels<TVirtualDOChannel>(1, 8);
    AddChannels<TVirtualDIChannel>(9, 2);
}

TVirtualKVDDIOBUS::TVirtualKVDDIOBUS(TVirtualDeviceManager* Manager) : TVirtualDevice(Manager, 6, 0x3F00F) {
    AddChannels<TVirtualDIChannel>(1, 4);
    AddChannels<TVirtualDOChannel>(13, 4);
    AddAuxiliary<TVirtualDIOManager>(17);
    AddAuxiliary<TVirtualHealthController>(18);
}

TVirtualKVDDOSBUS::TVirtualKVDDOSBUS(TVirtualDeviceManager* Manager) : TVirtualDevice(Manager, 7, 0x3FF) {
    AddChannels<TVirtualDOChannel>(1, 8);
    AddAuxiliary<TVirtualDIOManager>(9);
    AddAuxiliary<TVirtualHealthController>(10);
}

TVirtualKVDDORBUS::TVirtualKVDDORBUS(TVirtualDeviceManager* Manager) : TVirtualDevice(Manager, 8, 0x3F) {
    AddChannels<TVirtualDOChannel>(1, 4);
    AddAuxiliary<TVirtualDIOManager>(5, 4);
    AddAuxiliary<TVirtualHealthController>(6);
}

TVirtualKVDDIDCBUS::TVirtualKVDDIDCBUS(TVirtualDeviceManager* Manager) : TVirtualDevice(Manager, 10, 0x4FF) {
    AddChannels<TVirtualDIChannel>(1, 8);
    AddAuxiliary<TVirtualDIOManager>(11);
}

TVirtualKVDDOS12BUS::TVirtualKVDDOS12BUS(TVirtualDeviceManager* Manager)
    : TVirtualDevice(Manager, 17, 0x3FFF) {
    AddChannels<TVirtualDOChannel>(1, 12);
    AddAuxiliary<TVirtualDIOManager>(13);
    AddAuxiliary<TVirtualHealthController>(14);
}

TVirtualKVDDIOVIXPro::TVirtualKVDDIOVIXPro(TVirtualDeviceManager* Manager)
    : TVirtualDevice(Manager, 39, kChannelMask) {
    AddChannels<TVirtualDIChannel>(1, kInputs);
    AddChannels<TVirtualDOChannel>(5 + kInputs, kOutputs);
    AddAuxiliary<TVirtualDIOManagerExt>(9, kInputs);
    AddAuxiliary<TVirtualHealthController>(10);
    // The block as a module leaves the factory: data window at 0x4000, orders as received.
    FMap = {0x4000, 1, 2, 3, 0, 0, 6, 7};
    const char name[] = "DIO-VIXPro  ";
    for (int i = 0; i < 6; ++i)
        FMap[size_t(8 + i)] = quint16(quint8(name[2 * i]) << 8 | quint8(name[2 * i + 1]));
    FMap[14] = 14;
    FFlashMap = FMap;
}

quint16 TVirtualKVDDIOVIXPro::MapWord(int Word) const {
    return Word >= 0 && Word < kMapBlockWords ? FMap[size_t(Word)] : 0;
}

bool TVirtualKVDDIOVIXPro::OwnsModbusRegisters(quint16 Start, quint16 Count) const {
    const int first = Start, last = int(Start) + int(Count) - 1;
    return Count > 0 && first < kMapBlockStart + kMapBlockWords && last >= kMapBlockStart;
}

bool TVirtualKVDDIOVIXPro::ReadModbusBlock(quint16 Start, quint16 Count, bool IsRead, quint8* Data) {
    if (!IsRead || !Data || Count == 0 || Start < kMapBlockStart ||
        int(Start) + int(Count) > kMapBlockStart + kMapReadableWords)
        return false;
    for (int i = 0; i < Count; ++i) {
        const quint16 word = FMap[size_t(Start - kMapBlockStart + i)];
        Data[2 * i] = quint8(word >> 8);
        Data[2 * i + 1] = quint8(word);
    }
    return true;
}

bool TVirtualKVDDIOVIXPro::WriteModbusBlock(quint16 Start, quint16 Count, const quint8* Data) {
    if (!Data)
        return false;
    const int word = int(Start) - kMapBlockStart;
    const auto at = [Data](int i) { return quint16(Data[2 * i] << 8 | Data[2 * i + 1]); };
    // Only the writes the map constructor makes: one value register, or the options as a pair. The
    // device keeps a byte of each.
    if (Count == 1 && (word == 1 || word == 2 || word == 15)) {
        FMap[size_t(word)] = quint8(at(0));
    } else if (Count == 2 && word == 4) {
        FMap[4] = 0;
        FMap[5] = quint8(at(1));
    } else {
        return false;
    }
    SetSettingsChanged(true);
    return true;
}

void TVirtualKVDDIOVIXPro::Store() {
    TVirtualDevice::Store();
    FFlashMap = FMap;
}

void TVirtualKVDDIOVIXPro::Restore() {
    TVirtualDevice::Restore();
    FMap = FFlashMap;
}

namespace {

// An analog input of the weight controller: beside the usual registers, the quantities of the mains
// it measures (properties 32, 34 and 35, which the power measurer reads). The emulator has no
// mains: each reads as the input's own value.
class TVirtualP340AIChannel : public TVirtualAIChannel {
public:
    using TVirtualAIChannel::TVirtualAIChannel;

protected:
    std::optional<quint32> ReadRegister(quint16 Register) override {
        if (Register == 32 || Register == 34 || Register == 35)
            return Output();
        return TVirtualAIChannel::ReadRegister(Register);
    }
};

} // namespace

// The objects of the catalogue's record up to the health controller: the mask names them, so the
// device properties window offers only what answers (the four temperature buses are not emulated).
TVirtualP340BUS::TVirtualP340BUS(TVirtualDeviceManager* Manager) : TVirtualDevice(Manager, 21, 0x1FFFFF) {
    AddChannels<TVirtualP340AIChannel>(1, 2);
    AddChannels<TVirtualDOChannel>(3, 8);
    AddChannels<TVirtualDIChannel>(11, 4);
    AddChannels<TVirtualAOChannel>(15, 2);
    AddAuxiliary<TVirtualDIOManager>(17);
    AddAuxiliary<TVirtualFileManager>(kFileManagerObject);
    AddChannels<TVirtualP340AIChannel>(19, 2);
    AddAuxiliary<TVirtualHealthController>(21);
}

std::unique_ptr<TVirtualDevice> CreateVirtualDevice(TVirtualDeviceManager* Manager, quint32 TypeCode) {
    switch (TypeCode) {
    case 0:
        return std::make_unique<TVirtualKVDAIKBUS>(Manager);
    case 1:
        return std::make_unique<TVirtualKVDAI8BUS>(Manager);
    case 2:
        return std::make_unique<TVirtualKVDAOBUS>(Manager);
    case 3:
        return std::make_unique<TVirtualKVDAO6BUS>(Manager);
    case 4:
        return std::make_unique<TVirtualKVDDIBUS>(Manager);
    case 5:
        return std::make_unique<TVirtualKVDDOBUS>(Manager);
    case 6:
        return std::make_unique<TVirtualKVDDIOBUS>(Manager);
    case 7:
        return std::make_unique<TVirtualKVDDOSBUS>(Manager);
    case 8:
        return std::make_unique<TVirtualKVDDORBUS>(Manager);
    case 10:
        return std::make_unique<TVirtualKVDDIDCBUS>(Manager);
    case 17:
        return std::make_unique<TVirtualKVDDOS12BUS>(Manager);
    case 21:
        return std::make_unique<TVirtualP340BUS>(Manager);
    case 30:
        return std::make_unique<TVirtualKVDVEVABUS>(Manager);
    case 39:
        return std::make_unique<TVirtualKVDDIOVIXPro>(Manager);
    default:
        return nullptr;
    }
}
