#pragma once

#include "app/ResultReporter.h"

#include <QLabel>

namespace BATCHCMD {

// The batch editor's own message line: refusals, save confirmations and the
// failures of its file operations appear here, in the dialog the user works in,
// in the kind's colour. A failure stays until the next success clears it.
class CBatchMessageLine : public QLabel, public IResultReporter {
    Q_OBJECT
public:
    explicit CBatchMessageLine(QWidget* parent);

    void ShowResultText(ResultKind kind, const QString& text) override;
    // Clears a failure shown, after something succeeded.
    void ClearFailure();
    bool ShowsFailure() const { return m_kind == ResultKind::Failure && !text().isEmpty(); }

signals:
    void Shown(int kind, const QString& text);

private:
    ResultKind m_kind = ResultKind::Plain;
};

} // namespace BATCHCMD
