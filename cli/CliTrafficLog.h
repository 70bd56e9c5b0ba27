#pragma once

#include "CliArguments.h"
#include "CliConsole.h"

#include "link/TrafficFiles.h"
#include "link/TrafficRecorder.h"

#include <memory>

namespace cli {

// The traffic of one link as the options ask: with --log every packet and reply
// on stderr as before ("> FD 02 …", "< FC", "! …"; with --log-time the time since
// the start in front), with --log-file every record of the run in a file.
class CTrafficOutput {
public:
    CTrafficOutput(const GlobalOptions& options, CConsole& console, const protocol::ProtocolConstants& constants);

    // The link's sink. Without --log it only keeps the line's last failure for the console.
    ITrafficSink* Sink();
    // Writes the log file, when one was asked for, naming the port the link used
    // (empty when none opened); false (and a failure on the console) when it cannot be written.
    bool Finish(const QString& port);

    // The --log line of a record: nothing for payload chunks, whose bytes are not logged.
    static QString ConsoleLine(const TrafficRecord& record, bool withTime, qint64 startMonotonicNs);

private:
    CConsole& m_console;
    QString m_path;
    CTrafficRecorder m_recorder;
    std::unique_ptr<CTrafficFileWriter> m_file;
    bool m_active = false;
};

// FILE with the port's device name before its extension, for runs on several
// terminals: "log.pcapng" and "/dev/ttyUSB1" give "log-ttyUSB1.pcapng".
QString PortLogFile(const QString& file, const QString& devicePath);

} // namespace cli
