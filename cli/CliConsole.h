#pragma once

#include "app/ResultReporter.h"
#include "link/TrafficSink.h"

#include <QString>

#include <cstdio>

namespace cli {

// Results go to stdout (success, information) or stderr (failure); --quiet keeps
// successes to itself. Packets and replies go to stderr as the log pane shows
// them, "> FD 02 00 00 DD CC BB AA" for sent, "< FC" for received and "! …" for
// a failure of the line.
class CConsole : public IResultReporter, public ITrafficSink {
public:
    explicit CConsole(bool quiet) : m_quiet(quiet) {}

    void ShowResultText(ResultKind kind, const QString& text) override;
    void LogTraffic(TrafficDirection direction, const quint8* bytes, int count) override;
    // "! text" on stderr, among the packets.
    void LogNote(const QString& text) override;
    // "! text" on stderr.
    void LogFailure(const QString& text) override;

    // A line of the tool's own on stderr.
    void Note(const QString& text);
    // A line of output on stdout.
    void Print(const QString& text);

    bool HadFailure() const { return m_failures > 0; }
    // Put before every line, such as the port's name when several terminals run at once.
    void SetLinePrefix(const QString& prefix) { m_prefix = prefix; }

private:
    void WriteLine(std::FILE* stream, const QString& text) const;

    QString m_prefix;
    bool m_quiet;
    int m_failures = 0;
};

} // namespace cli
