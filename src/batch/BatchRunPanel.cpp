/*
 * Shows one run in a dock built of a header label, a list with one row per step, an end label and
 * one button. Begin fills the rows, and row index is step number minus one. Each row's step text
 * is kept by number, so notes can be swapped without losing it. The observer calls then rewrite
 * single rows, and a 200 ms timer refreshes the header's clock until Finish freezes it. While
 * m_control is set, the button asks for a stop and upload progress goes into the current row;
 * after Finish the button closes the dock.
 */
#include "batch/BatchRunPanel.h"

#include "batch/BatchStepText.h"
#include "workbench/Workbench.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace BATCHCMD {

namespace {

constexpr int kClockTickMs = 200;
// Wide enough for a row with a file name and its note.
constexpr int kPanelWidth = 380;

// Minutes and zero-padded seconds, with no hours: 125400 ms is 125 s, shown as 2:05, and 3725000
// ms shows as 62:05.
QString TimeText(qint64 milliseconds) {
    const qint64 seconds = milliseconds / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString ResultNote(const StepResult& result) {
    switch (result.outcome) {
    case StepOutcome::Done:
        return QCoreApplication::translate("BatchRunPanel", "完成");
    case StepOutcome::Failed:
        return result.reason.isEmpty() ? QCoreApplication::translate("BatchRunPanel", "失败")
                                       : QCoreApplication::translate("BatchRunPanel", "失败：%1").arg(result.reason);
    case StepOutcome::Cancelled:
        return QCoreApplication::translate("BatchRunPanel", "已取消");
    case StepOutcome::Skipped:
        return QCoreApplication::translate("BatchRunPanel", "跳过：%1").arg(SkipReasonText(result.skipped));
    case StepOutcome::Stopped:
        return QCoreApplication::translate("BatchRunPanel", "已停止");
    }
    return {};
}

// Green for success, red for a failure or a stop, grey for a cancel, a skip or any other value.
QColor ResultColour(StepOutcome outcome) {
    switch (outcome) {
    case StepOutcome::Done:
        return QColor(25, 120, 25);
    case StepOutcome::Failed:
    case StepOutcome::Stopped:
        return QColor(180, 0, 30);
    case StepOutcome::Cancelled:
    case StepOutcome::Skipped:
        break;
    }
    return QColor(110, 110, 110);
}

} // namespace

CBatchRunPanel::CBatchRunPanel(CWorkbench& bench, QWidget* parent)
    : QDockWidget(QCoreApplication::translate("BatchRunPanel", "批处理运行"), parent), m_bench(bench) {
    setObjectName(QStringLiteral("BatchRunPanel"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    m_header = new QLabel(body);
    m_rows = new QListWidget(body);
    m_rows->setSelectionMode(QAbstractItemView::SingleSelection);
    m_end = new QLabel(body);
    m_end->setWordWrap(true);
    m_button = new QPushButton(body);
    layout->addWidget(m_header);
    layout->addWidget(m_rows, 1);
    layout->addWidget(m_end);
    layout->addWidget(m_button);
    body->setMinimumWidth(kPanelWidth);
    setWidget(body);
    m_clock = new QTimer(this);
    m_clock->setInterval(kClockTickMs);
    connect(m_clock, &QTimer::timeout, this, &CBatchRunPanel::ShowHeader);
    connect(m_button, &QPushButton::clicked, this, &CBatchRunPanel::OnButton);
    connect(&m_bench.UploadMonitor(), &CBulkSendMonitor::UploadProgressed, this,
            [this](UploadMode, int total, int sent) { OnUploadProgress(total, sent); });
}

void CBatchRunPanel::Begin(const CBatchCmdList& list, IBatchRunControl& control) {
    m_control = &control;
    m_rows->clear();
    m_stepTexts.clear();
    m_current = 0;
    int number = 0;
    for (const CBatchCmdData& record : list) {
        ++number;
        m_stepTexts.insert(number, StepText(BatchStep{record, number}));
        // An empty note writes just the number and the step text.
        m_rows->addItem(QString());
        SetRowNote(number, {});
    }
    m_end->clear();
    m_button->setText(QCoreApplication::translate("BatchRunPanel", "停止"));
    // The panel closes with its button once the run is over, not during it.
    setFeatures(features() & ~QDockWidget::DockWidgetClosable);
    m_elapsed.start();
    // A value of -1 makes the header show the live elapsed time until Finish sets the run's
    // length.
    m_endMs = -1;
    m_clock->start();
    ShowHeader();
    show();
    raise();
}

void CBatchRunPanel::Finish(const QString& endText) {
    m_control = nullptr;
    m_clock->stop();
    // Kept so that header refreshes after the run show its fixed length rather than a growing
    // time.
    m_endMs = m_elapsed.elapsed();
    ShowHeader();
    m_end->setText(endText);
    m_button->setText(QCoreApplication::translate("BatchRunPanel", "关闭"));
    setFeatures(features() | QDockWidget::DockWidgetClosable);
}

void CBatchRunPanel::StepStarted(const BatchStep& step) {
    m_current = step.number;
    // A picture stored on the way shows where it goes.
    m_stepTexts.insert(step.number, StepText(step));
    SetRowNote(step.number, QCoreApplication::translate("BatchRunPanel", "正在执行"));
    m_rows->setCurrentRow(step.number - 1);
    ShowHeader();
}

void CBatchRunPanel::StepEnded(const BatchStep& step, const StepResult& result) {
    SetRowNote(step.number, ResultNote(result));
    if (QListWidgetItem* item = m_rows->item(step.number - 1)) {
        item->setForeground(ResultColour(result.outcome));
    }
    // The merged SavePicture record is passed over by the loop and ends no step of its own, so its
    // row is told which step carried it.
    if (step.mergedNumber > 0) {
        SetRowNote(step.mergedNumber, QCoreApplication::translate("BatchRunPanel", "并入第 %1 步").arg(step.number));
    }
}

// Remaining time in seconds with one decimal: 2500 ms shows as 2.5.
void CBatchRunPanel::PauseRemaining(const BatchStep& step, int remainingMs) {
    SetRowNote(step.number,
               QCoreApplication::translate("BatchRunPanel", "还剩 %1 秒").arg(remainingMs / 1000.0, 0, 'f', 1));
}

QString CBatchRunPanel::HeaderText() const {
    return m_header->text();
}

QString CBatchRunPanel::EndText() const {
    return m_end->text();
}

void CBatchRunPanel::OnButton() {
    if (m_control != nullptr) {
        m_control->RequestStop();
    } else {
        // The dock closes, but its rows stay until the next Begin clears them.
        close();
    }
}

void CBatchRunPanel::OnUploadProgress(int total, int sent) {
    // A total above zero keeps the division defined, and qint64 keeps sent times 100 from
    // overflowing; 3 of 8 sent shows 37%, truncated. Progress outside a run or before the first
    // step is ignored.
    if (m_control != nullptr && m_current > 0 && total > 0) {
        SetRowNote(m_current,
                   QCoreApplication::translate("BatchRunPanel", "已发送 %1%").arg(qint64(sent) * 100 / total));
    }
}

void CBatchRunPanel::ShowHeader() {
    // The step count is the number of rows; before the first step starts, the current step reads
    // 0.
    m_header->setText(QCoreApplication::translate("BatchRunPanel", "第 %1/%2 步    用时 %3")
                          .arg(m_current)
                          .arg(m_rows->count())
                          .arg(TimeText(m_endMs >= 0 ? m_endMs : m_elapsed.elapsed())));
}

void CBatchRunPanel::SetRowNote(int number, const QString& note) {
    QListWidgetItem* item = m_rows->item(number - 1);
    // Numbers outside the rows are ignored.
    if (item == nullptr) {
        return;
    }
    QString text = QStringLiteral("%1  %2").arg(number).arg(m_stepTexts.value(number));
    if (!note.isEmpty()) {
        text += QStringLiteral("    — ") + note;
    }
    item->setText(text);
}

} // namespace BATCHCMD
