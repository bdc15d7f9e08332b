#pragma once

#include "config/ConfigDocument.h"
#include "model/UMMCChannel.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

class TZUVOModule;

// The universal Modbus map constructor's configuration block as settings of a configuration: each
// setting is one or more words of the block, recorded as holding-register transfers (the Nerix
// hooks never see this traffic). A step is numbered by its first word. Written: the byte orders
// (words 4..5, one write), values 1 and 2; read only: the name (8..13), the data base (0) and values
// 3, 6, 7 and 14. Word 15 is written by the map constructor's window but never read back, so a
// configuration cannot keep it.
class TMapConstructorSettings {
public:
    enum TStep {
        msDataBase = 0,
        msValue1 = 1,
        msValue2 = 2,
        msValue3 = 3,
        msByteOrders = 4,
        msValue6 = 6,
        msValue7 = 7,
        msName = 8,
        msValue14 = 14
    };

    explicit TMapConstructorSettings(TZUVOModule& Module);

    // The catalogue index of the map constructor in the model of Type; nothing when it has none.
    static std::optional<int> CatalogueIndex(quint16 Type);
    // The steps a configuration reads (written ones first), or those it writes.
    static std::vector<int> Steps(bool Write);
    static QString StepName(int Step);
    // The registers a step covers.
    static std::vector<quint16> Registers(int Step);

    // Reads the block and gives Step's registers as read transfers; false with Error when the
    // device does not give the block.
    bool Record(int Step, std::vector<TConfigTransfer>& Transfers, QString& Error);
    // Takes a document's values of Step into the copy of the block, without traffic; the error text
    // when the transfers are not the step's registers in order.
    QString Feed(int Step, const std::vector<TConfigTransfer>& Transfers);
    // Reads the block into the copy.
    bool Read(int Step, QString& Error);
    // Writes Step from the copy of the block.
    bool Write(int Step, QString& Error);
    // What the copy of the block says for Step.
    QString Meaning(int Step) const;

    TUMMCChannel& Channel() { return FChannel; }

private:
    TUMMCChannel FChannel;
};
