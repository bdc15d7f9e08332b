// The flags word of an analog input, decoded and encoded in one place: each bit where the device keeps
// it, and nothing lost when one setting is changed.
#include "model/AnalogInputModules.h"
#include "model/SimpleChannel.h"

#include <gtest/gtest.h>

namespace {

TEST(AnalogInputFlags, EachSettingIsReadFromTheDevicesBits) {
    struct Case {
        quint32 word;
        bool polynomial, thermo;
        quint8 format, sequence;
        quint16 rms;
        const char *formatText, *sequenceText;
    };
    const Case cases[] = {
        {0x00000000, false, false, 0, 0, 0, "floating point", "3210"},
        {0x00000001, true, false, 0, 0, 0, "floating point", "3210"},
        {0x00000002, false, true, 0, 0, 0, "floating point", "3210"},
        {0x00000004, false, false, 1, 0, 0, "integer of 2 bytes", "3210"},
        {0x00000008, false, false, 2, 0, 0, "integer of 3 bytes", "3210"},
        {0x0000000C, false, false, 3, 0, 0, "integer (code 12)", "3210"},
        {0x00000010, false, false, 0, 1, 0, "floating point", "0123"},
        {0x00000020, false, false, 0, 2, 0, "floating point", "1032"},
        {0x00000030, false, false, 0, 3, 0, "floating point", "2301"},
        {0x00640002, false, true, 0, 0, 100, "floating point", "3210"},
        {0x00000029, true, false, 2, 2, 0, "integer of 3 bytes", "1032"},
        {0xFFFF003F, true, true, 3, 3, 0xFFFF, "integer (code 12)", "2301"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.word);
        const TAnalogInputFlags f = TAnalogInputFlags::Decode(c.word);
        EXPECT_EQ(f.Polynomial, c.polynomial);
        EXPECT_EQ(f.ThermoCompensation, c.thermo);
        EXPECT_EQ(f.ResultFormat, c.format);
        EXPECT_EQ(f.IntegerResult(), c.format != 0);
        EXPECT_EQ(f.ByteSequence, c.sequence);
        EXPECT_EQ(f.RmsPoints, c.rms);
        EXPECT_EQ(f.ResultFormatText(), QString::fromLatin1(c.formatText));
        EXPECT_EQ(f.ByteSequenceText(), QString::fromLatin1(c.sequenceText));
        EXPECT_EQ(f.Encode(), c.word);

        // The channel answers the same through its own accessors.
        TKVDAIKBUS module;
        TSimpleChannel& channel = *module.AnalogInput(0);
        channel.Flags = c.word;
        EXPECT_EQ(channel.FlagsDecoded(), f);
        EXPECT_EQ(channel.PolynomialOn(), c.polynomial);
        EXPECT_EQ(channel.ThermoCompensationOn(), c.thermo);
        EXPECT_EQ(channel.ResultFormat(), c.word & 0xCu);
        EXPECT_EQ(channel.ByteSequence(), c.sequence);
        EXPECT_EQ(channel.RmsPoints(), c.rms);
    }
}

TEST(AnalogInputFlags, TheInputSwitchModelReadsBitFourAsItsSwitch) {
    EXPECT_TRUE(TAnalogInputFlags::HasInputSwitch(24));
    for (quint32 type : {0u, 1u, 11u, 23u, 25u})
        EXPECT_FALSE(TAnalogInputFlags::HasInputSwitch(type)) << type;
    EXPECT_TRUE(TAnalogInputFlags::Decode(0x10).InputOn());
    EXPECT_TRUE(TAnalogInputFlags::Decode(0x31).InputOn());
    EXPECT_FALSE(TAnalogInputFlags::Decode(0x20).InputOn());
    // Switching the input touches bit 4 alone: bit 5 and every other setting stay.
    TAnalogInputFlags f = TAnalogInputFlags::Decode(0x00C80027);
    f.SetInputOn(true);
    EXPECT_EQ(f.Encode(), 0x00C80037u);
    f.SetInputOn(false);
    EXPECT_EQ(f.Encode(), 0x00C80027u);
}

TEST(AnalogInputFlags, ChangingOneSettingKeepsEveryOtherBit) {
    // Words with bits everywhere, including those of no known meaning (6..15).
    for (quint32 word : {0x00000000u, 0xFFFFFFFFu, 0x0064A5C7u, 0x12345678u, 0x8000FFC0u}) {
        SCOPED_TRACE(testing::Message() << std::hex << word);
        EXPECT_EQ(TAnalogInputFlags::Decode(word).Encode(), word);

        TAnalogInputFlags f = TAnalogInputFlags::Decode(word);
        f.Polynomial = !f.Polynomial;
        EXPECT_EQ(f.Encode(), word ^ 0x1u);

        f = TAnalogInputFlags::Decode(word);
        f.ThermoCompensation = !f.ThermoCompensation;
        EXPECT_EQ(f.Encode(), word ^ 0x2u);

        f = TAnalogInputFlags::Decode(word);
        f.ResultFormat = TAnalogInputFlags::rfInteger2;
        EXPECT_EQ(f.Encode(), (word & ~0xCu) | 0x4u);

        f = TAnalogInputFlags::Decode(word);
        f.ByteSequence = 2;
        EXPECT_EQ(f.Encode(), (word & ~0x30u) | 0x20u);

        f = TAnalogInputFlags::Decode(word);
        f.RmsPoints = 300;
        EXPECT_EQ(f.Encode(), (word & 0xFFFFu) | (300u << 16));

        TKVDAIKBUS module;
        TSimpleChannel& channel = *module.AnalogInput(0);
        channel.Flags = word;
        TAnalogInputFlags d = channel.FlagsDecoded();
        d.Polynomial = !d.Polynomial;
        channel.SetFlagsDecoded(d);
        EXPECT_EQ(channel.Flags, word ^ 0x1u);
    }
}

} // namespace
