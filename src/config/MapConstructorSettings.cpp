#include "config/MapConstructorSettings.h"

#include "model/DeviceRegister.h"

#include <algorithm>

namespace {

// The words of the block a step covers: the name six, the byte orders two, every other one.
int WordCount(int Step) {
    switch (Step) {
    case TMapConstructorSettings::msName:
        return 6;
    case TMapConstructorSettings::msByteOrders:
        return 2;
    default:
        return 1;
    }
}

bool IsStep(int Step) {
    const std::vector<int> all = TMapConstructorSettings::Steps(false);
    return std::find(all.begin(), all.end(), Step) != all.end();
}

} // namespace

TMapConstructorSettings::TMapConstructorSettings(TZUVOModule& Module) : FChannel(&Module) {}

std::optional<int> TMapConstructorSettings::CatalogueIndex(quint16 Type) {
    const TDeviceRegisterRecord* record = EnglishCatalogue().FindByType(Type);
    if (!record)
        return std::nullopt;
    for (int i = 0; i < record->Channels.Count(); ++i)
        if (record->Channels.Items(i)->Kind == ckUniversalMap)
            return i;
    return std::nullopt;
}

std::vector<int> TMapConstructorSettings::Steps(bool Write) {
    if (Write)
        return {msByteOrders, msValue1, msValue2};
    return {msByteOrders, msValue1, msValue2, msName, msDataBase, msValue3, msValue6, msValue7, msValue14};
}

QString TMapConstructorSettings::StepName(int Step) {
    switch (Step) {
    case msByteOrders:
        return QStringLiteral("byteOrders");
    case msName:
        return QStringLiteral("name");
    case msDataBase:
        return QStringLiteral("dataBase");
    default:
        return QStringLiteral("value%1").arg(Step);
    }
}

std::vector<quint16> TMapConstructorSettings::Registers(int Step) {
    std::vector<quint16> registers;
    if (IsStep(Step))
        for (int w = 0; w < WordCount(Step); ++w)
            registers.push_back(quint16(TUMMCChannel::kConfigBase + Step + w));
    return registers;
}

bool TMapConstructorSettings::Read(int Step, QString& Error) {
    if (!IsStep(Step)) {
        Error = QStringLiteral("no such setting of the map constructor");
        return false;
    }
    if (FChannel.ReadConfig())
        return true;
    Error = QStringLiteral("the map constructor's configuration block could not be read");
    return false;
}

bool TMapConstructorSettings::Record(int Step, std::vector<TConfigTransfer>& Transfers, QString& Error) {
    if (!Read(Step, Error))
        return false;
    for (quint16 reg : Registers(Step)) {
        TConfigTransfer t;
        t.Register = true;
        t.Property = reg;
        t.Value = FChannel.ConfigWord(reg - TUMMCChannel::kConfigBase);
        Transfers.push_back(t);
    }
    return true;
}

QString TMapConstructorSettings::Feed(int Step, const std::vector<TConfigTransfer>& Transfers) {
    std::vector<const TConfigTransfer*> reads;
    for (const TConfigTransfer& t : Transfers)
        if (!t.Write)
            reads.push_back(&t);
    const std::vector<quint16> registers = Registers(Step);
    bool fits = !registers.empty() && reads.size() == registers.size();
    for (size_t i = 0; fits && i < reads.size(); ++i)
        fits = reads[i]->Register && reads[i]->Property == registers[i] && reads[i]->Value <= 0xFFFF;
    if (!fits)
        return QStringLiteral("the file's values do not fit the setting's transfers");
    for (const TConfigTransfer* t : reads)
        FChannel.SetConfigWord(t->Property - TUMMCChannel::kConfigBase, quint16(t->Value));
    return {};
}

bool TMapConstructorSettings::Write(int Step, QString& Error) {
    bool ok = false;
    switch (Step) {
    case msByteOrders:
        ok = FChannel.WriteByteOrders(quint32(FChannel.ConfigWord(4)) << 16 | FChannel.ConfigWord(5));
        break;
    case msValue1:
    case msValue2:
        ok = FChannel.WriteConfigValue(Step, FChannel.ConfigWord(Step));
        break;
    default:
        Error = QStringLiteral("the map constructor does not take this setting");
        return false;
    }
    if (!ok)
        Error = QStringLiteral("the device did not take the map constructor's %1")
                    .arg(SettingTitle(StepName(Step)));
    return ok;
}

QString TMapConstructorSettings::Meaning(int Step) const {
    switch (Step) {
    case msByteOrders: {
        // Only the low byte of the options means anything: bit 2 the 16-bit order, bits 0..1 the
        // 32-bit one, as the data window applies them.
        static const char* const orders32[] = {"as received (B3 B2 B1 B0)", "reversed (B0 B1 B2 B3)",
                                               "halves exchanged (B1 B0 B3 B2)",
                                               "bytes exchanged in each half (B2 B3 B0 B1)"};
        const quint8 options = FChannel.ByteOrderOptions();
        return QStringLiteral("16-bit: %1; 32-bit: %2")
            .arg((options >> 2) & 1 ? QStringLiteral("bytes exchanged") : QStringLiteral("as received"),
                 QLatin1String(orders32[options & 3]));
    }
    case msName: {
        // The device's bytes as they are, but a control character would upset a terminal.
        QString name = FChannel.NameText();
        for (QChar& c : name)
            if (!c.isPrint())
                c = QLatin1Char('?');
        return QStringLiteral("\"%1\"").arg(name);
    }
    case msDataBase:
        return QStringLiteral("0x%1").arg(FChannel.DataBase(), 4, 16, QLatin1Char('0'));
    default:
        return {};
    }
}
