/*
 * A selectable, word-wrapping label that shows each reported text in its kind's colour, remembers
 * the kind, and signals every text it shows.
 */
#include "batch/BatchMessageLine.h"

namespace BATCHCMD {

CBatchMessageLine::CBatchMessageLine(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("messageLine"));
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setWordWrap(true);
}

void CBatchMessageLine::ShowResultText(ResultKind kind, const QString& text) {
    // m_kind is what ClearFailure and ShowsFailure test.
    m_kind = kind;
    setText(text);
    switch (kind) {
    case ResultKind::Failure:
        setStyleSheet(QStringLiteral("color: #C00000"));
        break;
    case ResultKind::Success:
        setStyleSheet(QStringLiteral("color: #007000"));
        break;
    case ResultKind::Info:
        setStyleSheet(QStringLiteral("color: #0000C0"));
        break;
    case ResultKind::Plain:
        setStyleSheet(QString());
        break;
    }
    emit Shown(int(kind), text);
}

void CBatchMessageLine::ClearFailure() {
    // Only a failure is cleared; a success or info text on the line stays.
    if (m_kind == ResultKind::Failure) {
        m_kind = ResultKind::Plain;
        setStyleSheet(QString());
        clear();
    }
}

} // namespace BATCHCMD
