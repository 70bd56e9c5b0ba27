#include "CliConsole.h"

namespace cli {

// One write per line, so that lines of terminals running side by side never mix.
void CConsole::WriteLine(std::FILE* stream, const QString& text) const {
    const QByteArray bytes = (m_prefix + text + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

void CConsole::ShowResultText(ResultKind kind, const QString& text) {
    if (kind == ResultKind::Failure) {
        ++m_failures;
        WriteLine(stderr, text);
    } else if (!m_quiet && !text.isEmpty()) {
        WriteLine(stdout, text);
    }
}

void CConsole::LogTraffic(TrafficDirection direction, const quint8* bytes, int count) {
    if (count <= 0) {
        return;
    }
    QString line = direction == TrafficDirection::Sent ? QStringLiteral(">") : QStringLiteral("<");
    line.reserve(2 + count * 3);
    for (int i = 0; i < count; ++i) {
        line += QStringLiteral(" %1").arg(bytes[i], 2, 16, QLatin1Char('0')).toUpper();
    }
    WriteLine(stderr, line);
}

void CConsole::LogNote(const QString& text) {
    WriteLine(stderr, QStringLiteral("! ") + text);
}

void CConsole::LogFailure(const QString& text) {
    WriteLine(stderr, QStringLiteral("! ") + text);
}

void CConsole::Note(const QString& text) {
    WriteLine(stderr, text);
}

void CConsole::Print(const QString& text) {
    WriteLine(stdout, text);
}

} // namespace cli
