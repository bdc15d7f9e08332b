#pragma once

#include "bus/ComPortAccessPoint.h"
#include "bus/PowerRSBus.h"
#include "bus/TcpPortAccessPoint.h"
#include "bus/UdpPortAccessPoint.h"
#include "bus/UdpSockets.h"
#include "measurement/OscDm.h"
#include "model/WindowContext.h"
#include "model/ZUVOChannel.h"
#include "protocol/Modbus.h"
#include "protocol/NerixModule.h"
#include "protocol/PlugZoVuru.h"

#include <map>
#include <memory>

class TEmulatorTcpServer;
class TVirtualDeviceManager;
class TZUVOModule;

// The application context: the one serial bus and the access points, the module templates and the
// emulator, beside what every device window reads (the window context). Created once at start-up
// after the options, freed after the windows.
class TDm : public TWindowContext {
public:
    TDm();
    ~TDm() override;
    TDm(const TDm&) = delete;
    TDm& operator=(const TDm&) = delete;

    TPowerRsBus Bus;
    // A bare module for raw property access to any device, and its object 0 channel.
    TNerixModule Module;
    TNerixChannel cnl;
    TPlugZoVuru PlugZoVuru;
    TUdpClientSocket UdpClient;
    TUdpServerSocket UdpServer;

    TComPortAccessPoint ComAccessPoint;
    TUdpPortAccessPoint UdpAccessPoint;
    // Devices behind a TCP converter: a serial device server or a Modbus TCP gateway.
    TTcpPortAccessPoint TcpAccessPoint;
    std::unique_ptr<TModbus> Modbus;
    TChannelMask ChannelSelection;
    // The emulator's bus of virtual devices.
    std::unique_ptr<TVirtualDeviceManager> VDMgr;
    // Its TCP side, for masters on the network instead of the serial port (freed before VDMgr).
    std::unique_ptr<TEmulatorTcpServer> VDTcp;
    // The oscilloscope's experiment: set up once, there again whenever its window opens.
    TOscDm Osc;

    // The language every window shows; 0 until the main window first applies one.
    quint8 CurrentLanguage() const;
    void SetCurrentLanguage(quint8 Value);

    quint32 BusBaudRate() const override;
    TPowerRsBus* SerialBus() override { return &Bus; }
    const TAccessPoint* SerialAccessPoint() const override { return &ComAccessPoint; }
    TZUVOModule* TemplateFor(quint16 TypeCode) const override;
    void SelectCurrentModule() override;

private:
    std::map<QString, std::unique_ptr<TZUVOModule>> FTemplatesByClass;
    std::map<quint16, TZUVOModule*> FTemplates;
};
