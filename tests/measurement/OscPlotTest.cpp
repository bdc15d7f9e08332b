// The plot's arithmetic: block points, and the reductions that keep every pixel column's extremes.
#include "measurement/OscPlot.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <cmath>
#include <ctime>

namespace {

std::vector<QPointF> Wave(int From, int To) {
    std::vector<QPointF> p;
    for (int i = From; i < To; ++i)
        p.push_back({double(i), std::sin(i / 37.0) * 10 + (i % 17 == 0 ? 5 : 0)});
    return p;
}

// The lowest and highest y of the points in each of Width columns of XMin .. XMax.
std::vector<std::pair<double, double>> Extremes(const QList<QPointF>& Points, double XMin, double XMax,
                                                int Width) {
    std::vector<std::pair<double, double>> e(size_t(Width), {1e300, -1e300});
    for (const QPointF& p : Points) {
        const int c = int(std::floor((p.x() - XMin) * Width / (XMax - XMin)));
        if (c < 0 || c >= Width)
            continue;
        e[size_t(c)].first = std::min(e[size_t(c)].first, p.y());
        e[size_t(c)].second = std::max(e[size_t(c)].second, p.y());
    }
    return e;
}

QList<QPointF> All(const std::vector<QPointF>& P) {
    return QList<QPointF>(P.begin(), P.end());
}

} // namespace

TEST(OscPlot, ReductionsKeepEveryColumnsExtremesWithFewPoints) {
    const std::vector<QPointF> points = Wave(0, 100000);
    const double lo = 20000, hi = 80000;
    const int width = 600; // columns of exactly 100 points: the two reductions' columns agree
    const auto exact = Extremes(All(points), lo, hi, width);
    const QList<QPointF> d = Decimate(points, lo, hi, width);
    EXPECT_LE(d.size(), 4 * width + 2);
    EXPECT_EQ(Extremes(d, lo, hi, width), exact);
    TCurveDecimator cd;
    const QList<QPointF> c = cd.Reduce(points, lo, hi, width);
    EXPECT_LE(c.size(), 4 * (width + 3));
    EXPECT_EQ(Extremes(c, lo, hi, width), exact);
    // Columns follow each other in time. A dense column is a stroke at its middle, so strokes stand
    // one pixel apart and leave no gap in a band; it starts at the end nearer to the previous
    // column, so the joins between columns stay short.
    for (const QList<QPointF>* r : {&d, &c})
        for (qsizetype i = 1; i < r->size(); ++i)
            ASSERT_LE((*r)[i - 1].x(), (*r)[i].x()) << i;
    for (qsizetype i = 2; i + 1 < c.size(); i += 2) {
        ASSERT_EQ(c[i].x(), c[i + 1].x()) << i;
        ASSERT_DOUBLE_EQ(c[i].x() - c[i - 1].x(), 100.0) << i;
        ASSERT_LE(std::abs(c[i].y() - c[i - 1].y()), std::abs(c[i + 1].y() - c[i - 1].y())) << i;
    }
}

TEST(OscPlot, GrowingCurveReducesAsAFreshOneAfterAppendsAndErasures) {
    std::vector<QPointF> points = Wave(0, 50000);
    TCurveDecimator kept;
    kept.Reduce(points, 0, 60000, 600);
    for (int step = 0; step < 5; ++step) {
        const std::vector<QPointF> more = Wave(50000 + step * 1000, 51000 + step * 1000);
        points.insert(points.end(), more.begin(), more.end());
        points.erase(points.begin(), points.begin() + 700);
        kept.Erased(700);
        const double hi = points.back().x(), lo = hi - 60000;
        TCurveDecimator fresh;
        EXPECT_EQ(kept.Reduce(points, lo, hi, 600), fresh.Reduce(points, lo, hi, 600)) << step;
    }
    // A point out of order makes it start over rather than draw a wrong curve.
    points.push_back({1.0, 99.0});
    TCurveDecimator fresh;
    EXPECT_EQ(kept.Reduce(points, 0, 60000, 600), fresh.Reduce(points, 0, 60000, 600));
}

TEST(OscPlot, BlockPointsAddDisplayOffsetsAndStepBySamplingPeriod) {
    TChannelProfileList profiles;
    profiles.AddProfile();
    profiles.AddProfile()->DisplayOffset = 10;
    const TSample block[6] = {{1.0, 1}, {1.0, 2}, {1.5, 3}, {1.5, 4}, {2.0, 5}, {2.0, 6}};
    std::vector<std::vector<QPointF>> curves;
    BlockPoints(block, 6, profiles, 4, false, curves);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0], (std::vector<QPointF>{{0, 1}, {250, 3}, {500, 5}}));
    EXPECT_EQ(curves[1], (std::vector<QPointF>{{0, 12}, {250, 14}, {500, 16}}));
    curves.clear();
    BlockPoints(block, 6, profiles, 4, true, curves);
    EXPECT_EQ(curves[0][1].x() - curves[0][0].x(), 0.5 * 86400000.0);
}

// What the first samples make the vertical range: the smallest that holds the answered samples of the
// visible curves with their display offsets; stand-in values of silent channels and hidden curves
// count for nothing.
TEST(OscPlot, TheFittingRangeHoldsTheVisibleAnsweredSamples) {
    TChannelProfileList profiles;
    profiles.AddProfile()->Visible = true;
    profiles.AddProfile()->Visible = true;
    TSample block[6] = {{1.0, 3.2f}, {1.0, -11.7f}, {1.5, 5}, {1.5, 900}, {2.0, 0.4f}, {2.0, 8}};
    block[3].Missing = true;
    EXPECT_DOUBLE_EQ(BlockExtent(block, 6, profiles), double(11.7f));
    EXPECT_EQ(VerticalRanges()[size_t(FittingRange(BlockExtent(block, 6, profiles)))], 20);
    profiles.ProfileAt(0)->DisplayOffset = 40;
    EXPECT_DOUBLE_EQ(BlockExtent(block, 6, profiles), 45.0);
    EXPECT_EQ(VerticalRanges()[size_t(FittingRange(45.0))], 50);
    profiles.ProfileAt(0)->Visible = false;
    profiles.ProfileAt(1)->Visible = false;
    EXPECT_EQ(BlockExtent(block, 6, profiles), 0.0);
    EXPECT_EQ(FittingRange(0), 0);
    EXPECT_EQ(FittingRange(1.0), 0); // a range holds its own bound
    EXPECT_EQ(FittingRange(1.001), 1);
    EXPECT_EQ(FittingRange(1e9), int(VerticalRanges().size()) - 1);
}

TEST(OscPlot, UnansweredSamplesAreTheMarkedPointsOfTheirCurve) {
    TChannelProfileList profiles;
    profiles.AddProfile();
    profiles.AddProfile();
    TSample block[6] = {{1.0, 1}, {1.0, 2}, {1.5, 3}, {1.5, 2}, {2.0, 5}, {2.0, 2}};
    block[3].Missing = block[5].Missing = true;
    std::vector<std::vector<QPointF>> curves, missing;
    BlockPoints(block, 6, profiles, 4, false, curves, &missing);
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_TRUE(missing[0].empty());
    EXPECT_EQ(missing[1], (std::vector<QPointF>{{250, 2}, {500, 2}}));
    // They stay points of the curve: the line runs through the stand-in values.
    EXPECT_EQ(curves[1], (std::vector<QPointF>{{0, 2}, {250, 2}, {500, 2}}));
}

// The time axis's milliseconds of a sample are those of its local date and time, also across the
// days a zone moves its clocks and in a zone half an hour off the hour, whatever order the samples
// come in.
TEST(OscPlot, AxisMillisecondsAreThoseOfTheLocalTimeAcrossClockChanges) {
    const QByteArray saved = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    for (const char* zone : {"Europe/Kyiv", "America/St_Johns", "Australia/Lord_Howe", "UTC"}) {
        qputenv("TZ", zone);
        tzset();
        SCOPED_TRACE(zone);
        // 2026-03-27 .. 2026-04-07 and 2026-10-23 .. 2026-11-03 hold the spring and autumn changes
        // of both hemispheres' zones; every 7 minutes and 13 seconds, forwards then backwards.
        for (const double from : {46108.0, 46318.0}) {
            int compared = 0;
            for (int pass = 0; pass < 2; ++pass)
                for (int i = 0; i < 2200; ++i) {
                    const int k = pass == 0 ? i : 2199 - i;
                    const double days = from + double(k) * 433.0 / 86400.0;
                    // A local time the clocks skip is no time at all: it stays off the axis (0).
                    const QDateTime exact = DaysToDateTime(days);
                    EXPECT_EQ(DaysToAxisMs(days), exact.isValid() ? double(exact.toMSecsSinceEpoch()) : 0.0)
                        << exact.toString(Qt::ISODateWithMs).toStdString() << " " << days;
                    ++compared;
                }
            EXPECT_EQ(compared, 4400);
        }
    }
    EXPECT_EQ(DaysToAxisMs(std::nan("")), 0.0);
    if (hadZone)
        qputenv("TZ", saved);
    else
        qunsetenv("TZ");
    tzset();
}
