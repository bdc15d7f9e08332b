#pragma once

#include "model/DIOManager.h"
#include "model/IOModule.h"

#include <algorithm>
#include <utility>
#include <vector>

// Reading and switching every discrete input and output of a module through its manager: the `io`
// command and the plant agent's lines both go through this.

// One input or output as the manager last reported it.
struct TDIOState {
    bool On = false;
    bool Fault = false; // an output's fault flag, an input's line break
    bool ShortCircuit = false;
    bool operator==(const TDIOState&) const = default;
};

struct TDIOSnapshot {
    bool Protected = false;
    std::vector<TDIOState> Inputs;
    std::vector<TDIOState> Outputs;
};

// The module's manager, of either kind, behind one face. The inputs and outputs are the ones the
// device has (its channel mask), numbered as `info` and the device properties window number them.
class TDIOAccess {
public:
    TDIOAccess(TIOModule* Module, TDIOPoints Points) : FModule(Module), FPoints(std::move(Points)) {}

    const TDIOPoints& Points() const { return FPoints; }
    int Inputs() const { return int(FPoints.Inputs.size()); }
    int Outputs() const { return int(FPoints.Outputs.size()); }
    // The manager's object and the property that holds the protected mode, read first on every look.
    quint8 Object() const {
        if (TDIOManager* m = FModule->DIOManager())
            return m->Accessor.ObjectNumber;
        return FModule->DIOManagerExt()->Accessor.ObjectNumber;
    }
    quint16 ModeProperty() const {
        return FModule->DIOManager() ? quint16(dmProtected) : quint16(dxProtected);
    }

    bool ReadMode(bool& Protected) {
        QString error;
        bool ok = false;
        if (TDIOManager* m = FModule->DIOManager()) {
            ok = m->ReadMode(error);
            Protected = m->Protected;
        } else if (TDIOManagerExt* m = FModule->DIOManagerExt()) {
            ok = m->ReadMode(error);
            Protected = m->Protected;
        }
        return ok;
    }

    bool Read(TDIOSnapshot& S) {
        if (!ReadMode(S.Protected))
            return false;
        S.Inputs.assign(size_t(Inputs()), {});
        S.Outputs.assign(size_t(Outputs()), {});
        if (TDIOManager* m = FModule->DIOManager()) {
            if (!m->ReadInputs())
                return false;
            // The second word holds outputs and inputs 8..15: read when the device has one of them.
            if ((MaxBit(FPoints.Inputs) >= 8 || MaxBit(FPoints.Outputs) >= 8) && !m->ReadOutputs())
                return false;
            for (int i = 0; i < Inputs(); ++i) {
                const int bit = FPoints.Inputs[size_t(i)].Bit;
                S.Inputs[size_t(i)] = {m->InputOn(bit), m->InputFault(bit), false};
            }
            for (int i = 0; i < Outputs(); ++i) {
                const int bit = FPoints.Outputs[size_t(i)].Bit;
                S.Outputs[size_t(i)] = {m->OutputOn(bit), m->OutputFault(bit), false};
            }
            return true;
        }
        TDIOManagerExt* m = FModule->DIOManagerExt();
        if ((Inputs() > 0 && !m->ReadInputPoints(0, MaxBit(FPoints.Inputs) + 1)) ||
            (Outputs() > 0 && !m->ReadOutputPoints(MinBit(FPoints.Outputs),
                                                   MaxBit(FPoints.Outputs) - MinBit(FPoints.Outputs) + 1)))
            return false;
        for (int i = 0; i < Inputs(); ++i) {
            const int state = m->InputState(FPoints.Inputs[size_t(i)].Bit);
            S.Inputs[size_t(i)] = {state == 1 || state == 3, state == 2, state == 3};
        }
        for (int i = 0; i < Outputs(); ++i)
            S.Outputs[size_t(i)] = {m->OutputState(FPoints.Outputs[size_t(i)].Bit) != 0, false, false};
        return true;
    }

    // Reads the outputs as they are, changes the ones asked for (by their numbers, each one the device
    // has) and writes them back in one go; every output not named keeps its state.
    bool Switch(const std::vector<std::pair<int, bool>>& Sets) {
        TDIOSnapshot now;
        if (!Read(now))
            return false;
        if (TDIOManager* m = FModule->DIOManager()) {
            // The outputs of the word the device does not list keep what the word says.
            quint32 mask = 0;
            for (int bit = 0; bit < 16; ++bit)
                if (m->OutputOn(bit))
                    mask |= 1u << bit;
            for (const auto& [number, on] : Sets) {
                const int bit = FPoints.OutputNumbered(number)->Bit;
                mask = on ? mask | (1u << bit) : mask & ~(1u << bit);
            }
            return m->WriteOutputs(mask);
        }
        TDIOManagerExt* m = FModule->DIOManagerExt();
        const int first = MinBit(FPoints.Outputs);
        const int count = MaxBit(FPoints.Outputs) - first + 1;
        quint64 mask = 0;
        for (int p = 0; p < count; ++p)
            if (m->OutputState(first + p))
                mask |= quint64(1) << p;
        for (const auto& [number, on] : Sets) {
            const quint64 bit = quint64(1) << (FPoints.OutputNumbered(number)->Bit - first);
            mask = on ? mask | bit : mask & ~bit;
        }
        return m->WriteOutputPoints(first, count, mask);
    }

private:
    static int MaxBit(const std::vector<TDIOPoint>& Side) {
        int bit = -1;
        for (const TDIOPoint& p : Side)
            bit = std::max(bit, p.Bit);
        return bit;
    }
    static int MinBit(const std::vector<TDIOPoint>& Side) {
        int bit = TDIOManagerExt::kPoints;
        for (const TDIOPoint& p : Side)
            bit = std::min(bit, p.Bit);
        return bit;
    }

    TIOModule* FModule;
    TDIOPoints FPoints;
};
