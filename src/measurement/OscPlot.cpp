#include "measurement/OscPlot.h"
#include "localization/OscLanguage.h"

#include <algorithm>
#include <cmath>
#include <limits>

const std::array<TTimeScale, 10>& TimeScales() {
    static const std::array<TTimeScale, 10> scales = {{
        {0, "100 ms", 100, 100, false},
        {1, "200 ms", 200, 200, false},
        {2, "500 ms", 500, 500, false},
        {3, "1000 ms", 1000, 1000, false},
        {4, "1 m", 60000, 500, true},
        {5, "10 m", 600000, 500, true},
        {6, "30 m", 1800000, 500, true},
        {7, "1 h", 3600000, 500, true},
        {8, "2 h", 7200000, 500, true},
        {9, "5 h", kLongestSpanMs, 500, true},
    }};
    return scales;
}

QString TimeScaleName(const TTimeScale& Scale, const TOscLanguage& T) {
    if (!Scale.DateTime)
        return QStringLiteral("%1 %2").arg(Scale.SpanMs).arg(T.ScaleMs);
    if (Scale.SpanMs < 3600 * 1000)
        return QStringLiteral("%1 %2").arg(Scale.SpanMs / 60000).arg(T.ScaleMin);
    return QStringLiteral("%1 %2").arg(Scale.SpanMs / 3600000).arg(T.ScaleHour);
}

const std::array<int, 12>& VerticalRanges() {
    static const std::array<int, 12> ranges = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 3000};
    return ranges;
}

double BlockExtent(const TSample* Samples, int Count, const TChannelProfileList& Profiles) {
    const int n = Profiles.Count();
    double extent = 0;
    for (int i = 0; n > 0 && i + n <= Count; i += n)
        for (int c = 0; c < n; ++c) {
            const TSample& s = Samples[i + c];
            const TChannelProfile* p = Profiles.ProfileAt(c);
            if (s.Missing || !p->Visible)
                continue;
            const double y = std::abs(double(s.Value) + double(p->DisplayOffset));
            if (std::isfinite(y))
                extent = std::max(extent, y);
        }
    return extent;
}

int FittingRange(double Extent) {
    const auto& ranges = VerticalRanges();
    for (size_t i = 0; i < ranges.size(); ++i)
        if (Extent <= double(ranges[i]))
            return int(i);
    return int(ranges.size()) - 1;
}

double DaysToAxisMs(double Days) {
    // Every point of a date-time curve comes through here. Turning a local time into UTC asks the C
    // library for the zone, which looks the zone file up on disk each time; yet the zone's offset
    // stays put for months. So the offset is found once per quarter hour of local time (zones move
    // their clocks on a quarter hour) and reused for every other point of it.
    const std::optional<qint64> wallMs = DaysToWallMs(Days);
    if (!wallMs)
        return 0.0;
    constexpr qint64 kQuarterHourMs = 900000;
    const qint64 wall = *wallMs;
    const qint64 quarter = wall >= 0 ? wall / kQuarterHourMs : (wall - kQuarterHourMs + 1) / kQuarterHourMs;
    thread_local qint64 cachedQuarter = std::numeric_limits<qint64>::min();
    thread_local qint64 cachedOffset = 0;
    if (quarter != cachedQuarter) {
        const QDateTime t = DaysToDateTime(Days);
        if (!t.isValid())
            return 0.0;
        cachedQuarter = quarter;
        cachedOffset = wall - t.toMSecsSinceEpoch();
    }
    return double(wall - cachedOffset);
}

void BlockPoints(const TSample* Samples, int Count, const TChannelProfileList& Profiles, quint32 Frequency,
                 bool DateTime, std::vector<std::vector<QPointF>>& Curves,
                 std::vector<std::vector<QPointF>>* Missing) {
    const int n = Profiles.Count();
    Curves.resize(size_t(n));
    if (Missing)
        Missing->resize(size_t(n));
    if (n == 0)
        return;
    const double period = Frequency == 0 ? 0.0 : 1000.0 / double(Frequency);
    double x = 0;
    for (int i = 0; i + n <= Count; i += n) {
        for (int c = 0; c < n; ++c) {
            const TSample& s = Samples[i + c];
            const double y = double(s.Value) + double(Profiles.ProfileAt(c)->DisplayOffset);
            Curves[size_t(c)].push_back({DateTime ? DaysToAxisMs(s.Time) : x, y});
            if (Missing && s.Missing)
                (*Missing)[size_t(c)].push_back(Curves[size_t(c)].back());
        }
        x += period;
    }
}

namespace {

// A pixel column is drawn as one stroke from its lowest to its highest point, both at the column's
// middle: half the points of first-min-max-last for the same picture, and the chart's cost is per
// point. Which end comes first cannot be seen inside one column, but the line from the previous
// column can: it starts at the end nearer to where the curve already is, so a dense signal is two
// short joins per column instead of a second stroke across the whole band (half the pixels the
// chart paints). Strokes one column apart leave no pixel column of a dense band unpainted, as the
// extremes' own times, up to two columns apart, would.
void AppendColumn(QList<QPointF>& Out, const QPointF& Low, const QPointF& High, double X) {
    bool lowFirst = Low.x() <= High.x();
    if (!Out.isEmpty()) {
        const double y = Out.back().y();
        lowFirst = std::abs(Low.y() - y) <= std::abs(High.y() - y);
    }
    Out.append({X, lowFirst ? Low.y() : High.y()});
    Out.append({X, lowFirst ? High.y() : Low.y()});
}

} // namespace

QList<QPointF> Decimate(const std::vector<QPointF>& Points, double XMin, double XMax, int Width) {
    QList<QPointF> out;
    if (Points.empty() || Width <= 0 || !(XMax > XMin))
        return out;
    auto first = std::lower_bound(Points.begin(), Points.end(), XMin,
                                  [](const QPointF& p, double x) { return p.x() < x; });
    auto last = std::upper_bound(Points.begin(), Points.end(), XMax,
                                 [](double x, const QPointF& p) { return x < p.x(); });
    if (first != Points.begin())
        --first;
    if (last != Points.end())
        ++last;
    if (last - first <= 4 * Width) {
        out.reserve(last - first);
        for (auto it = first; it != last; ++it)
            out.append(*it);
        return out;
    }
    out.reserve(4 * Width + 2);
    const double scale = double(Width) / (XMax - XMin);
    auto column = [&](const QPointF& p) {
        return std::clamp(qint64(std::floor((p.x() - XMin) * scale)), qint64(-1), qint64(Width));
    };
    auto it = first;
    while (it != last) {
        const qint64 col = column(*it);
        auto begin = it, low = it, high = it;
        while (it != last && column(*it) == col) {
            if (it->y() < low->y())
                low = it;
            if (it->y() > high->y())
                high = it;
            ++it;
        }
        // A column that holds many points draws as a vertical stroke from its lowest to its
        // highest: the two extremes, in the order they came, so the curve does not go back in time.
        // A sparse column keeps its first and last point too.
        auto end = it - 1;
        if ((it - begin) > 8) {
            if (low == high)
                out.append(*low);
            else
                AppendColumn(out, *low, *high, XMin + (double(col) + 0.5) / scale);
            continue;
        }
        std::array<decltype(it), 4> picks = {begin, low < high ? low : high, low < high ? high : low, end};
        auto previous = last;
        for (auto p : picks)
            if (p != previous) {
                out.append(*p);
                previous = p;
            }
    }
    return out;
}

void TCurveDecimator::Invalidate() {
    FBuckets.clear();
    FFirst = 0;
    FCovered = 0;
    FBucketWidth = 0;
}

void TCurveDecimator::Add(const QPointF& Point) {
    const qint64 key = qint64(std::floor(Point.x() / FBucketWidth));
    if (FBuckets.size() > FFirst && FBuckets.back().Key == key) {
        TBucket& b = FBuckets.back();
        if (Point.y() < b.Low.y())
            b.Low = Point;
        if (Point.y() > b.High.y())
            b.High = Point;
        b.Last = Point;
        return;
    }
    FBuckets.push_back({key, Point, Point, Point, Point});
}

QList<QPointF> TCurveDecimator::Reduce(const std::vector<QPointF>& Points, double XMin, double XMax,
                                       int Width) {
    QList<QPointF> out;
    if (Points.empty() || Width <= 0 || !(XMax > XMin)) {
        Invalidate();
        return out;
    }
    const double width = (XMax - XMin) / double(Width);
    if (width != FBucketWidth || FCovered > Points.size()) {
        Invalidate();
        FBucketWidth = width;
    }
    for (size_t i = FCovered; i < Points.size(); ++i) {
        if (FBuckets.size() > FFirst && Points[i].x() < FBuckets.back().Last.x()) {
            // Not in order: nothing can be kept for such a curve; reduce it whole.
            Invalidate();
            return Decimate(Points, XMin, XMax, Width);
        }
        Add(Points[i]);
    }
    FCovered = Points.size();
    // Buckets of points gone from the start of the curve.
    const qint64 oldest = qint64(std::floor(Points.front().x() / FBucketWidth));
    while (FFirst < FBuckets.size() && FBuckets[FFirst].Key < oldest)
        ++FFirst;
    if (FFirst > 4096) {
        FBuckets.erase(FBuckets.begin(), FBuckets.begin() + qsizetype(FFirst));
        FFirst = 0;
    }
    const qint64 lo = qint64(std::floor(XMin / FBucketWidth)) - 1;
    const qint64 hi = qint64(std::floor(XMax / FBucketWidth)) + 1;
    auto it = std::lower_bound(FBuckets.begin() + qsizetype(FFirst), FBuckets.end(), lo,
                               [](const TBucket& b, qint64 k) { return b.Key < k; });
    out.reserve(4 * (Width + 3));
    for (; it != FBuckets.end() && it->Key <= hi; ++it) {
        if (it->Low == it->High)
            out.append(it->Low);
        else
            AppendColumn(out, it->Low, it->High, (double(it->Key) + 0.5) * FBucketWidth);
    }
    return out;
}

QString DelayText(const QDateTime& Time) {
    return (Time.isValid() ? Time.time() : QTime(0, 0)).toString(QStringLiteral("hh:mm:ss"));
}

QString SummaryText(const TOscDm& Dm, const TOscLanguage& T) {
    QStringList lines;
    lines << T.SummaryRate.arg(Dm.SamplingFrequency) << QString();
    lines << (Dm.StartAtTime ? T.Autostart + QStringLiteral(": ") + DelayText(Dm.StartTime)
                             : T.Autostart + QStringLiteral(": ") + T.Disconnected);
    lines << (Dm.StopAtTime ? T.Autostop + QStringLiteral(": ") + DelayText(Dm.StopTime)
                            : T.Autostop + QStringLiteral(": ") + T.Disconnected);
    lines << T.SummaryFile + (Dm.FileName.isEmpty() ? QStringLiteral("—") : Dm.FileName) << QString();
    const TChannelProfileList& profiles = Dm.ChannelProfiles;
    if (profiles.Count() == 0) {
        lines << T.SetAtLeastOne;
        return lines.join(QLatin1Char('\n'));
    }
    lines << T.ChannelList;
    lines << T.ColNo + QStringLiteral("\t\t") + T.ColSlope + QStringLiteral("\t\t") + T.ColOffsetShort;
    lines << QString(77, QLatin1Char('-'));
    for (int i = 0; i < profiles.Count(); ++i) {
        const TChannelProfile* p = profiles.ProfileAt(i);
        lines << QStringLiteral("%1\t\t%2\t\t%3\t\t%4")
                     .arg(i + 1)
                     .arg(double(p->Slope), 0, 'f', 3)
                     .arg(double(p->Offset), 0, 'f', 3)
                     .arg(p->Label);
    }
    return lines.join(QLatin1Char('\n'));
}
