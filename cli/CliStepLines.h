#pragma once

#include "app/ResultReporter.h"
#include "batch/BatchRunner.h"
#include "batch/TerminalRun.h"

#include <QElapsedTimer>
#include <QString>

class CDevLink;

// How "vkt-lcd-cli run" shows a run: a line per step and a summary.
namespace cli {

class CConsole;

using BATCHCMD::CStepReporter;

// "completed", "failed at step 3", "interrupted at step 2" and the like.
QString EndingText(const BATCHCMD::BatchRunSummary& summary);
// "3 done, 1 skipped, completed" and the like.
QString SummaryText(const BATCHCMD::BatchRunSummary& summary);

// The run's summary as one JSON object on a line: port, done, skipped, result, end step.
QString SummaryJson(const QString& port, const BATCHCMD::BatchRunSummary& summary);

// One line per step as it ends: on stdout when it was carried out or skipped, on
// stderr otherwise; or, for programs to read, every step as a JSON object on stdout.
class CStepLines : public BATCHCMD::IBatchRunObserver {
public:
    CStepLines(CConsole& console, CStepReporter& reports, const CDevLink& link, const QString& jsonPort = QString())
        : m_console(console), m_reports(reports), m_link(link), m_jsonPort(jsonPort) {}

    void StepStarted(const BATCHCMD::BatchStep&) override {
        m_reports.Take();
        m_stepTimer.start();
    }
    void StepEnded(const BATCHCMD::BatchStep& step, const BATCHCMD::StepResult& result) override;

    // The line of the step that failed or ended the run, empty when none did.
    const QString& EndingStepText() const { return m_endingStepText; }

private:
    CConsole& m_console;
    CStepReporter& m_reports;
    const CDevLink& m_link;
    QString m_jsonPort; // empty: text lines
    QElapsedTimer m_stepTimer;
    QString m_endingStepText;
};

} // namespace cli
