/*
 * Writes each result or note as one prefixed UTF-8 line and counts every failure so that
 * HadFailure can decide the exit status. Failures and notes go to stderr and successes to stdout.
 */
#include "CliConsole.h"

#include "link/DevCommands.h"

namespace cli {

// One write per line, so that lines of terminals running side by side never mix.
void CConsole::WriteLine(std::FILE* stream, const QString& text) const {
    const QByteArray bytes = (m_prefix + text + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

QString CConsole::WithLineCause(const QString& text) const {
    // The cause is put in only when a line failure is set and the text contains the log pointer.
    if (m_lineFailure.isEmpty() || !text.contains(LogPointerText())) {
        return text;
    }
    return FailureWithCause(text, m_lineFailure);
}

void CConsole::ShowResultText(ResultKind kind, const QString& text) {
    if (kind == ResultKind::Failure) {
        // Failures are counted and shown even under --quiet.
        ++m_failures;
        WriteLine(stderr, WithLineCause(text));
    } else if (!m_quiet && !text.isEmpty()) {
        WriteLine(stdout, text);
    }
}

void CConsole::Note(const QString& text) {
    WriteLine(stderr, text);
}

void CConsole::Print(const QString& text) {
    WriteLine(stdout, text);
}

} // namespace cli
