#pragma once

#include "batch/RunRecords.h"
#include "link/TrafficLog.h"

#include <QElapsedTimer>
#include <QTreeWidget>

#include <memory>
#include <vector>

class QProgressBar;
class QTimer;

namespace BATCHCMD {

// Where a terminal of a run on several terminals stands.
enum class TerminalState { Waiting, Running, Passed, Failed, Stopped };

// One row per terminal of a run on several terminals: its port and stable name,
// the terminal's version and resolution once it answered, the step it is at,
// an upload's progress with its rate, the time since it started, and its state
// as text and colour. Each row keeps the terminal's own communication log,
// which its context menu shows. GUI thread only.
class CMultiRunRows : public QTreeWidget {
    Q_OBJECT
public:
    enum Column { PortColumn, StableColumn, TerminalColumn, StepColumn, UploadColumn, TimeColumn, StateColumn };

    explicit CMultiRunRows(QWidget* parent = nullptr);
    ~CMultiRunRows() override;

    // A row per port (its display text and device path), all waiting.
    void SetTerminals(const QStringList& names, const QStringList& devicePaths);
    int Count() const { return int(m_rows.size()); }
    QString DevicePath(int row) const;

    // The row is about to run again: waiting, its log and its values cleared.
    void Reset(int row);
    void ShowConnected(int row, const QString& version, int width, int height);
    void ShowStepCount(int row, int stepCount);
    void ShowStep(int row, int number, const QString& text);
    void ShowUpload(int row, int total, int sent);
    void ShowEnd(int row, TerminalState state, const QString& reason, const RunRecord& record);
    void AddTraffic(int row, const TrafficRecord& record);

    TerminalState State(int row) const;
    int CountIn(TerminalState state) const;
    // The records of the rows that ran, in row order.
    std::vector<RunRecord> Records() const;
    const CTrafficLog& Log(int row) const;
    QProgressBar* UploadBar(int row) const;

    // Opens the window with the row's communication log.
    void ShowLog(int row);
    void CloseLogWindows();
    // The state as the row shows it, such as "失败：…".
    static QString StateText(TerminalState state, const QString& reason);
    static QColor StateColour(TerminalState state);

Q_SIGNALS:
    // A row's state changed (the counters follow).
    void StatesChanged();

private:
    struct Row;
    void SetState(int row, TerminalState state, const QString& reason);
    void ShowContextMenu(const QPoint& position);
    void TickClocks();

    std::vector<std::unique_ptr<Row>> m_rows;
    QTimer* m_clock;
};

} // namespace BATCHCMD
