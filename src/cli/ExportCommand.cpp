// export: an ADC data file as text (the oscilloscope's export) or as CSV, or a traffic file as a
// pcapng capture for Wireshark.
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "measurement/AdfFile.h"
#include "traffic/TrafficPcapng.h"

#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace {

QString CheckExport(TCliOptions& o) {
    if (int(o.ExportCsv) + int(o.ExportTxt) + int(o.ExportPcap) != 1)
        return QStringLiteral("give exactly one of --csv, --txt and --pcap");
    if (o.OutFile.isEmpty()) {
        const QFileInfo in(o.ExportFile);
        o.OutFile = in.path() + QLatin1Char('/') + in.completeBaseName() +
                    (o.ExportCsv   ? QStringLiteral(".csv")
                     : o.ExportTxt ? QStringLiteral(".txt")
                                   : QStringLiteral(".pcapng"));
    }
    if (o.OutFile == QLatin1String("-") && !o.ExportPcap)
        return QStringLiteral("--out - (standard output) is for --pcap");
    if (o.OutFile == QLatin1String("-") && o.Json)
        return QStringLiteral("--out - writes the capture to standard output; it does not go with --json");
    return {};
}

int RunTrafficExport(const TCliOptions& o, TCliIo& Io) {
    TTrafficFile traffic;
    int skipped = 0;
    QString error;
    if (!LoadTraffic(o.ExportFile, traffic, &skipped, &error)) {
        Io.Fail(QStringLiteral("%1 is no traffic file that can be read: %2").arg(o.ExportFile, error));
        return kExitFailed;
    }
    const bool toStdout = o.OutFile == QLatin1String("-");
    // Words go to standard error when the capture takes standard output.
    QTextStream& words = toStdout ? Io.Err() : Io.Out();
    if (skipped > 0)
        Io.Err() << kProgramName << ": " << skipped << (skipped == 1 ? " package" : " packages") << " of "
                 << o.ExportFile << " could not be read (no time stamp, or no hexadecimal bytes) and "
                 << (skipped == 1 ? "is" : "are") << " left out" << Qt::endl;
    bool ok = false;
    if (toStdout) {
        QFile out;
        ok = out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered) &&
             WriteTrafficPcapng(out, traffic, TrafficInterface(traffic), &error);
        if (!ok && error.isEmpty())
            error = out.errorString();
    } else {
        ok = SaveTrafficPcapng(o.OutFile, traffic, TrafficInterface(traffic), &error);
    }
    if (!ok) {
        Io.Fail(QStringLiteral("cannot write %1: %2")
                    .arg(toStdout ? QStringLiteral("standard output") : o.OutFile, error));
        return kExitFailed;
    }
    const int frames = int(traffic.Packages.size());
    if (Io.Json())
        Io.PrintJson({{QStringLiteral("file"), o.OutFile},
                      {QStringLiteral("frames"), frames},
                      {QStringLiteral("skipped"), skipped}});
    else
        words << "wrote " << frames << (frames == 1 ? " frame" : " frames") << " to "
              << (toStdout ? QStringLiteral("standard output") : o.OutFile) << Qt::endl;
    return kExitOk;
}

int RunExport(const TCliOptions& o, TCliIo& Io) {
    if (o.ExportPcap)
        return RunTrafficExport(o, Io);
    TAdfReader reader;
    switch (reader.Open(o.ExportFile)) {
    case TAdfLoadResult::Ok:
        break;
    case TAdfLoadResult::NotAdf:
        Io.Fail(QStringLiteral("%1 is not an ADC data file").arg(o.ExportFile));
        return kExitFailed;
    default:
        Io.Fail(QStringLiteral("%1: %2").arg(
            o.ExportFile, reader.ErrorText().replace(QLatin1Char('\n'), QStringLiteral(": "))));
        return kExitFailed;
    }
    const qint64 sweeps = reader.SampleCount() / qint64(reader.Header().Channels.size());
    reader.Close();
    QString error;
    const bool ok = o.ExportCsv ? ExportAdfCsv(o.ExportFile, o.OutFile, error)
                                : ExportAdfText(o.ExportFile, o.OutFile, error);
    if (!ok) {
        Io.Fail(QStringLiteral("cannot write %1: %2").arg(o.OutFile, error));
        return kExitFailed;
    }
    if (Io.Json())
        Io.PrintJson({{QStringLiteral("file"), o.OutFile}, {QStringLiteral("sweeps"), sweeps}});
    else
        Io.Out() << "wrote " << sweeps << " sweeps to " << o.OutFile << Qt::endl;
    return kExitOk;
}

TCliCommand MakeExportCommand() {
    TCliCommand c;
    c.Name = QStringLiteral("export");
    c.Synopsis = QStringLiteral("FILE.adf --csv|--txt [--out FILE] | TRAFFIC.xml --pcap [--out FILE|-]");
    c.Summary = QStringLiteral("write an ADC data file as CSV or text, or a traffic file as pcapng");
    c.Description = QStringLiteral(
        "--txt writes a line per sweep: the time and the values separated by tabs, as the\n"
        "oscilloscope window exports. --csv writes a header row with the channel labels, then\n"
        "a row per sweep with an ISO 8601 time. --pcap reads a traffic file (the \"Traffic\"\n"
        "window's, or monitor --save) and writes it as a pcapng capture that Wireshark opens:\n"
        "requests outbound, answers inbound, each with its time. Without --out the file goes\n"
        "beside the one read; --out - writes the capture to standard output.");
    c.OperandName = QStringLiteral("FILE");
    c.Operand = [](TCliOptions& o, const QString& v) -> QString {
        if (v.isEmpty())
            return QStringLiteral("FILE is empty");
        o.ExportFile = v;
        return {};
    };
    c.Options = {
        {QStringLiteral("csv"), {}, QStringLiteral("write CSV"), false, SetFlag(&TCliOptions::ExportCsv)},
        {QStringLiteral("txt"),
         {},
         QStringLiteral("write the oscilloscope's text format"),
         false,
         SetFlag(&TCliOptions::ExportTxt)},
        {QStringLiteral("pcap"),
         {},
         QStringLiteral("FILE is a traffic file: write it as a pcapng capture for Wireshark"),
         false,
         SetFlag(&TCliOptions::ExportPcap)},
        {QStringLiteral("out"), QStringLiteral("FILE"), QStringLiteral("the file to write"), false,
         [](TCliOptions& o, const QString& v) -> QString {
             if (v.isEmpty())
                 return QStringLiteral("--out needs a file name");
             o.OutFile = v;
             return {};
         }},
        JsonOption(QStringLiteral("print the result as one JSON object")),
    };
    c.Check = CheckExport;
    c.Run = RunExport;
    return c;
}

} // namespace

const TCliCommand& ExportCommand() {
    static const TCliCommand command = MakeExportCommand();
    return command;
}
