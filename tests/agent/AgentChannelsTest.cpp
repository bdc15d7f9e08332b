// The agent's channel names: by kind and number from 1, as info and io number them, from the model
// the device's type makes and its channel mask.
#include "agent/AgentChannels.h"
#include "model/DeviceRegister.h"
#include "model/ModuleFactory.h"
#include "model/ZUVOModule.h"

#include <gtest/gtest.h>

namespace {

QStringList Names(quint16 Type, quint64 Mask) {
    TModuleCreation created = CreateModuleForType(Type);
    EXPECT_TRUE(created.Module) << created.Why.toStdString();
    if (!created.Module)
        return {};
    QStringList names;
    for (const TAgentChannel& c : AgentChannelsOf(*created.Module, Type, Mask, EnglishCatalogue()))
        names << c.Name;
    return names;
}

const TAgentChannel* Find(const std::vector<TAgentChannel>& Channels, const QString& Name) {
    for (const TAgentChannel& c : Channels)
        if (c.Name == Name)
            return &c;
    return nullptr;
}

TEST(AgentChannels, DiscreteChannelsAreNumberedAsIoNumbersThem) {
    // KVD-DIO-BUS: the catalogue has inputs 1..8 (rows 0..7) and outputs 1..8 (rows 8..15); the
    // device has inputs 1..4 and outputs 5..8, as its mask says.
    EXPECT_EQ(Names(6, 0xF00F), QStringList({"di1", "di2", "di3", "di4", "do5", "do6", "do7", "do8"}));
    // A channel the mask leaves out is not there, and the others keep their numbers.
    EXPECT_EQ(Names(6, 0xE00E), QStringList({"di2", "di3", "di4", "do6", "do7", "do8"}));
    EXPECT_EQ(Names(6, 0xFF).last(), QStringLiteral("di8"));
}

TEST(AgentChannels, AnalogInputsAndOutputsAndCountersByKind) {
    const QStringList aik = Names(0, 0xF);
    EXPECT_EQ(aik, QStringList({"ai1", "ai2", "ai3", "ai4"}));
    // KVD-RS-BUS: twelve flowmeter channels, each a pulse counter.
    const QStringList rs = Names(23, 0xFFF);
    ASSERT_EQ(rs.size(), 12);
    EXPECT_EQ(rs.first(), QStringLiteral("cnt1"));
    EXPECT_EQ(rs.last(), QStringLiteral("cnt12"));
}

TEST(AgentChannels, OnlyOutputsAreWritableAndAnOutputKnowsItsRange) {
    TModuleCreation created = CreateModuleForType(6);
    ASSERT_TRUE(created.Module);
    const auto channels = AgentChannelsOf(*created.Module, 6, 0xF00F, EnglishCatalogue());
    ASSERT_TRUE(Find(channels, QStringLiteral("do5")) && Find(channels, QStringLiteral("di1")));
    EXPECT_TRUE(Find(channels, QStringLiteral("do5"))->Writable());
    EXPECT_TRUE(Find(channels, QStringLiteral("do5"))->Managed);
    EXPECT_FALSE(Find(channels, QStringLiteral("di1"))->Writable());
    EXPECT_EQ(AgentChannelPrefix(TAgentChannelKind::Counter), QStringLiteral("cnt"));
}

} // namespace
