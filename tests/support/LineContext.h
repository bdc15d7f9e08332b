#pragma once

#include "bus/ComPortAccessPoint.h"
#include "bus/PowerRSBus.h"
#include "model/WindowContext.h"

// The window context of a test: one serial line with its access point, and whatever device and
// module the test makes current (the current module serves every type).
class TLineContext : public TWindowContext {
public:
    explicit TLineContext(quint32 BaudRate = 9600) : FBaudRate(BaudRate) {}

    TPowerRsBus Bus;
    TComPortAccessPoint Ap;

    quint32 BusBaudRate() const override { return FBaudRate; }
    TPowerRsBus* SerialBus() override { return &Bus; }
    const TAccessPoint* SerialAccessPoint() const override { return &Ap; }
    TZUVOModule* TemplateFor(quint16) const override { return CurrentModule; }
    void SelectCurrentModule() override {}

private:
    quint32 FBaudRate;
};
