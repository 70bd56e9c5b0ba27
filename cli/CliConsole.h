#pragma once

#include "app/ResultReporter.h"

#include <QString>

#include <cstdio>

namespace cli {

// Results go to stdout (success, information) or stderr (failure); --quiet keeps
// successes to itself. Notes, such as the traffic log's lines, go to stderr.
class CConsole : public IResultReporter {
public:
    explicit CConsole(bool quiet) : m_quiet(quiet) {}

    void ShowResultText(ResultKind kind, const QString& text) override;
    // A line of the tool's own on stderr.
    void Note(const QString& text);
    // A line of output on stdout.
    void Print(const QString& text);

    bool HadFailure() const { return m_failures > 0; }
    // Where no log is printed, the last failure of the line since the last packet
    // (empty: none); a failure text that points at the log names it instead.
    void SetLineFailure(const QString& text) { m_lineFailure = text; }
    // The text with that cause in place of the pointer to the log.
    QString WithLineCause(const QString& text) const;
    // Put before every line, such as the port's name when several terminals run at once.
    void SetLinePrefix(const QString& prefix) { m_prefix = prefix; }

private:
    void WriteLine(std::FILE* stream, const QString& text) const;

    QString m_prefix;
    bool m_quiet;
    QString m_lineFailure;
    int m_failures = 0;
};

} // namespace cli
