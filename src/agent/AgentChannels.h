#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

class TDeviceRegister;
class TZUVOModule;

// What the agent polls of a device, and what it may write: its channels by kind, each named by kind
// and number from 1 as the program, `info` and `io` number them ("ai1", "ao2", "di3", "do5", "t1").
enum class TAgentChannelKind { AnalogInput, AnalogOutput, DiscreteInput, DiscreteOutput, Temperature };

struct TAgentChannel {
    QString Name;          // "do5"
    TAgentChannelKind Kind = TAgentChannelKind::AnalogInput;
    QString Unit;          // "mA", "°C"; empty for a discrete state or a range without a unit
    int Catalogue = -1;    // the channel's catalogue index (a row of the device properties window)
    // How to reach it: the model's accessor index (AnalogInput(Index), AnalogOutput(Index),
    // TermoChannel(Index), DiscreteInput/Output(Index)) or, with Managed, the place among the
    // manager's inputs or outputs (TDIOAccess::Points()).
    int Index = 0;
    bool Managed = false;
    double Low = 0;        // an analog output's range; Low == High: unknown
    double High = 0;

    bool Writable() const {
        return Kind == TAgentChannelKind::AnalogOutput || Kind == TAgentChannelKind::DiscreteOutput;
    }
    bool Discrete() const {
        return Kind == TAgentChannelKind::DiscreteInput || Kind == TAgentChannelKind::DiscreteOutput;
    }
};

// "ai", "ao", "di", "do", "t".
QString AgentChannelPrefix(TAgentChannelKind Kind);

// The channels of Module (a device of TypeCode with ChannelMask, as its identity tells), in the
// catalogue's order. Units and output ranges come from the ranges the model's channels hold
// (RangeCode): read them first (ReadSettings(ssRangeCode)); a channel whose range did not read has
// the unit of range 0 here, which the caller clears. Discrete inputs and outputs are
// Managed when the model has a manager (DIOManager or DIOManagerExt) and numbered as `io` numbers
// them; every analog channel of a kind counts, present or not, so "ai3" stays the third input of the
// model.
std::vector<TAgentChannel> AgentChannelsOf(TZUVOModule& Module, quint16 TypeCode, quint64 ChannelMask,
                                           const TDeviceRegister& Catalogue);
