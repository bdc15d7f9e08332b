#pragma once

#include "sensorbus/SensorBusDevice.h"

#include <QString>
#include <QtGlobal>
#include <vector>

class TDeviceRegister;
class TZUVOModule;

// What the agent polls of a device, and what it may write: its channels by kind, each named by kind
// and number from 1 as the program, `info` and `io` number them ("ai1", "ao2", "di3", "do5", "t1",
// "h1", "cnt1": a flowmeter channel's pulse count).
enum class TAgentChannelKind {
    AnalogInput,
    AnalogOutput,
    DiscreteInput,
    DiscreteOutput,
    Temperature,
    Humidity,
    Counter
};

struct TAgentChannel {
    QString Name; // "do5"
    TAgentChannelKind Kind = TAgentChannelKind::AnalogInput;
    QString Unit;       // "mA", "°C"; empty for a discrete state or a range without a unit
    int Catalogue = -1; // the channel's catalogue index (a row of the device properties window)
    // How to reach it: the model's accessor index (AnalogInput(Index), AnalogOutput(Index),
    // TermoChannel(Index), FlowChannel(Index), DiscreteInput/Output(Index)) or, with Managed, the place among
    // the manager's inputs or outputs (TDIOAccess::Points()); a sensor-bus sensor's bus (the place in
    // TSensorBusDevice::Buses()).
    int Index = 0;
    bool Managed = false;
    int Row = -1;   // a sensor-bus sensor: its row in the bus's sensor list; -1 otherwise
    double Low = 0; // an analog output's range; Low == High: unknown
    double High = 0;

    bool Writable() const {
        return Kind == TAgentChannelKind::AnalogOutput || Kind == TAgentChannelKind::DiscreteOutput;
    }
    bool Discrete() const {
        return Kind == TAgentChannelKind::DiscreteInput || Kind == TAgentChannelKind::DiscreteOutput;
    }
};

// "ai", "ao", "di", "do", "t", "h", "cnt".
QString AgentChannelPrefix(TAgentChannelKind Kind);

// The channels of Module (a device of TypeCode with ChannelMask, as its identity tells), in the
// catalogue's order. Units and output ranges come from the ranges the model's channels hold
// (RangeCode): read them first (ReadSettings(ssRangeCode)); a channel whose range did not read has
// the unit of range 0 here, which the caller clears. Discrete inputs and outputs are
// Managed when the model has a manager (DIOManager or DIOManagerExt) and numbered as `io` numbers
// them; every analog channel of a kind counts, present or not, so "ai3" stays the third input of the
// model.
//
// A model with sensor buses (TSensorBusDevice::Serves) has no temperature channels of its own but
// the sensors its buses list: SensorRows holds each bus's list as TSensorBusDevice::FillSensorList
// read it (in the order of Buses()). The sensors are numbered from 1 over the buses in that order,
// the processor's own sensor left out: "t1" the first sensor's temperature and, for a humidity
// sensor, "h1" its humidity.
std::vector<TAgentChannel> AgentChannelsOf(TZUVOModule& Module, quint16 TypeCode, quint64 ChannelMask,
                                           const TDeviceRegister& Catalogue,
                                           const std::vector<std::vector<TSensorRow>>& SensorRows = {});
