#include "agent/AgentChannels.h"

#include "model/AOChannel.h"
#include "model/DIOManager.h"
#include "model/DeviceRegister.h"
#include "model/FlowChannel.h"
#include "model/Ranges.h"
#include "model/SimpleChannel.h"
#include "model/TermoChannel.h"
#include "model/ZUVOModule.h"

QString AgentChannelPrefix(TAgentChannelKind Kind) {
    switch (Kind) {
    case TAgentChannelKind::AnalogInput:
        return QStringLiteral("ai");
    case TAgentChannelKind::AnalogOutput:
        return QStringLiteral("ao");
    case TAgentChannelKind::DiscreteInput:
        return QStringLiteral("di");
    case TAgentChannelKind::DiscreteOutput:
        return QStringLiteral("do");
    case TAgentChannelKind::Temperature:
        return QStringLiteral("t");
    case TAgentChannelKind::Humidity:
        return QStringLiteral("h");
    case TAgentChannelKind::Counter:
        return QStringLiteral("cnt");
    }
    return {};
}

namespace {

bool IsAnalogInputKind(quint8 Kind) {
    return Kind == ckAnalogInput || Kind == ckAnalogInputHeat || Kind == ckAnalogInput8 ||
           Kind == ckAnalogInputSystem;
}

bool IsAnalogOutputKind(quint8 Kind) {
    return Kind == ckAnalogOutput || Kind == ckAnalogOutput2;
}

QString UnitOf(quint16 RangeCode) {
    return RangeUnit(RangeCode);
}

} // namespace

std::vector<TAgentChannel> AgentChannelsOf(TZUVOModule& Module, quint16 TypeCode, quint64 ChannelMask,
                                           const TDeviceRegister& Catalogue,
                                           const std::vector<std::vector<TSensorRow>>& SensorRows) {
    const bool sensorBuses = TSensorBusDevice::Serves(TypeCode);
    std::vector<TAgentChannel> channels;
    const TDeviceRegisterRecord* record = Catalogue.FindByType(TypeCode);
    if (!record)
        return channels;
    const bool managed = Module.DIOManager() || Module.DIOManagerExt();
    const TDIOPoints points = DIOPointsOf(TypeCode, ChannelMask, Catalogue);
    int ai = 0, ao = 0, di = 0, dout = 0, t = 0, flow = 0;
    for (int i = 0; i < record->Channels.Count(); ++i) {
        const quint8 kind = record->Channels.Items(i)->Kind;
        const bool present = i < 64 && ((ChannelMask >> i) & 1);
        TAgentChannel c;
        c.Catalogue = i;
        if (IsAnalogInputKind(kind)) {
            const int index = ai++;
            TSimpleChannel* ch = Module.AnalogInput(index);
            if (!present || !ch)
                continue;
            c.Kind = TAgentChannelKind::AnalogInput;
            c.Name = QStringLiteral("ai%1").arg(index + 1);
            c.Index = index;
            c.Unit = UnitOf(ch->RangeCode);
        } else if (IsAnalogOutputKind(kind)) {
            const int index = ao++;
            TAOChannel* ch = Module.AnalogOutput(index);
            if (!present || !ch)
                continue;
            c.Kind = TAgentChannelKind::AnalogOutput;
            c.Name = QStringLiteral("ao%1").arg(index + 1);
            c.Index = index;
            c.Unit = UnitOf(ch->RangeCode);
            c.Low = RangeLow(ch->RangeCode);
            c.High = RangeHigh(ch->RangeCode);
        } else if (IsManagedInputKind(kind) || IsManagedOutputKind(kind)) {
            const bool input = IsManagedInputKind(kind);
            const int index = input ? di++ : dout++;
            if (!present)
                continue;
            c.Kind = input ? TAgentChannelKind::DiscreteInput : TAgentChannelKind::DiscreteOutput;
            c.Name =
                AgentChannelPrefix(c.Kind) + QString::number(DiscreteChannelNumber(TypeCode, i, Catalogue));
            if (managed) {
                const auto& side = input ? points.Inputs : points.Outputs;
                int place = -1;
                for (size_t p = 0; p < side.size(); ++p)
                    if (side[p].Channel == i)
                        place = int(p);
                if (place < 0)
                    continue;
                c.Managed = true;
                c.Index = place;
            } else {
                if (input ? !Module.DiscreteInput(index) : !Module.DiscreteOutput(index))
                    continue;
                c.Index = index;
            }
        } else if (kind == ckTemperature && !sensorBuses) {
            const int index = t++;
            if (!present || !Module.TermoChannel(index))
                continue;
            c.Kind = TAgentChannelKind::Temperature;
            c.Name = QStringLiteral("t%1").arg(index + 1);
            c.Index = index;
            c.Unit = QStringLiteral("°C");
        } else if (kind == ckFlowmeter) {
            const int index = flow++;
            if (!present || !Module.FlowChannel(index))
                continue;
            c.Kind = TAgentChannelKind::Counter;
            c.Name = QStringLiteral("cnt%1").arg(index + 1);
            c.Index = index;
        } else {
            continue;
        }
        channels.push_back(std::move(c));
    }
    int sensor = 0;
    for (size_t bus = 0; sensorBuses && bus < SensorRows.size(); ++bus)
        for (size_t row = 0; row < SensorRows[bus].size(); ++row) {
            const TSensorRow& r = SensorRows[bus][row];
            if (r.Cpu)
                continue;
            ++sensor;
            TAgentChannel c;
            c.Kind = TAgentChannelKind::Temperature;
            c.Name = QStringLiteral("t%1").arg(sensor);
            c.Unit = QStringLiteral("°C");
            c.Index = int(bus);
            c.Row = int(row);
            channels.push_back(c);
            if (r.Kind == kHumidityKind) {
                c.Kind = TAgentChannelKind::Humidity;
                c.Name = QStringLiteral("h%1").arg(sensor);
                c.Unit = QStringLiteral("%");
                channels.push_back(c);
            }
        }
    return channels;
}
