/*
 * Routes one link's traffic to the places the global options ask for, through a single recorder
 * with consumers attached in the constructor. With --log, a consumer formats each record as a
 * console note. Otherwise, a consumer only tracks the latest line failure for the console. A file
 * path adds a writer that collects every record. Finish must run after the link is done, to stamp
 * the port and write the collected bytes. PortLogFile derives a per-port file name when several
 * terminals run at once.
 */
#include "CliTrafficLog.h"

#include "app/CheckedSave.h"
#include "link/TrafficDecoder.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace cli {

CTrafficOutput::CTrafficOutput(const GlobalOptions& options, CConsole& console,
                               const protocol::ProtocolConstants& constants)
    : m_console(console), m_path(options.logFile), m_recorder(constants) {
    if (options.log) {
        m_active = true;
        const bool withTime = options.logTime;
        // The recorder's start time is read once and captured, so every --log-time stamp counts
        // from the same origin as the file's timestamps.
        const qint64 start = m_recorder.StartMonotonicNs();
        m_recorder.AddConsumer([this, withTime, start](const TrafficRecord& record) {
            const QString line = ConsoleLine(record, withTime, start);
            if (!line.isEmpty()) {
                m_console.Note(line);
            }
        });
    } else {
        // Without the log a failure that points at it names its cause instead.
        m_active = true;
        // A packet clears the remembered failure and a failure record sets it to its decoded name,
        // so the console holds only a failure that came after the latest packet.
        m_recorder.AddConsumer([this](const TrafficRecord& record) {
            if (record.kind == TrafficKind::Packet) {
                m_console.SetLineFailure(QString());
            } else if (record.kind == TrafficKind::Failure) {
                m_console.SetLineFailure(record.decode.name);
            }
        });
    }
    if (!m_path.isEmpty()) {
        m_active = true;
        // An explicit --log-format wins; without it the file's extension picks the format.
        const TrafficFileFormat format = options.logFormat.value_or(TrafficFileFormatForPath(m_path));
        m_file =
            std::make_unique<CTrafficFileWriter>(format, TrafficFileSource{QString(), m_recorder.StartMonotonicNs()});
        m_recorder.AddConsumer([this](const TrafficRecord& record) { m_file->Add(record); });
    }
}

ITrafficSink* CTrafficOutput::Sink() {
    return m_active ? &m_recorder : nullptr;
}

bool CTrafficOutput::Finish(const QString& port) {
    if (m_file == nullptr) {
        return true;
    }
    // The port is set before Bytes is taken so the written file carries it.
    m_file->SetPort(port);
    QString reason;
    if (WriteFileChecked(m_path, m_file->Bytes(), &reason)) {
        return true;
    }
    m_console.ShowResultText(
        ResultKind::Failure,
        QCoreApplication::translate("CliTrafficLog", "未能保存通信日志 %1：%2").arg(QFileInfo(m_path).absoluteFilePath(), reason));
    return false;
}

QString CTrafficOutput::ConsoleLine(const TrafficRecord& record, bool withTime, qint64 startMonotonicNs) {
    QString line;
    switch (record.kind) {
    case TrafficKind::Payload:
        return QString();
    case TrafficKind::Packet:
        line = QStringLiteral("> ") + TrafficHex(record.bytes);
        break;
    case TrafficKind::Reply:
        line = QStringLiteral("< ") + TrafficHex(record.bytes);
        break;
    case TrafficKind::Note:
    case TrafficKind::Failure:
        line = QStringLiteral("! ") + record.decode.name;
        break;
    }
    return withTime ? TrafficSinceStart(record, startMonotonicNs) + QLatin1Char(' ') + line : line;
}

QString PortLogFile(const QString& file, const QString& devicePath) {
    const QFileInfo info(file);
    const QString port = QFileInfo(devicePath).fileName();
    const QString suffix = info.suffix();
    // A name without an extension just gets the port appended: "trace" with "/dev/ttyUSB0" gives
    // "trace-ttyUSB0". completeBaseName keeps inner dots, so "a.b.csv" gives "a.b-ttyUSB0.csv".
    const QString base = suffix.isEmpty() ? info.fileName() : info.completeBaseName();
    const QString name =
        suffix.isEmpty() ? base + QLatin1Char('-') + port : base + QLatin1Char('-') + port + QLatin1Char('.') + suffix;
    // A bare file name stays bare, while an explicit "./log.txt" keeps its "./" folder in the
    // result.
    return info.path() == QLatin1String(".") && !file.startsWith(QLatin1String("./"))
               ? name
               : info.path() + QLatin1Char('/') + name;
}

} // namespace cli
