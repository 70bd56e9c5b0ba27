#pragma once

#include "app/ResultReporter.h"
#include "batch/BatchRunner.h"

#include <QString>

#include <utility>

class CDevLink;

// How "vkt-lcd-cli run" shows a run: a line per step and a summary.
namespace cli {

class CConsole;

// Keeps what a step reported, for its line.
class CStepReporter : public IResultReporter {
public:
    void ShowResultText(ResultKind kind, const QString& text) override {
        if (kind == ResultKind::Info || kind == ResultKind::Success || kind == ResultKind::Failure) {
            m_text = text;
        }
    }
    QString Take() { return std::exchange(m_text, QString()); }
    const QString& Peek() const { return m_text; }

private:
    QString m_text;
};

// "completed", "failed at step 3", "interrupted at step 2" and the like.
QString EndingText(const BATCHCMD::BatchRunSummary& summary);
// "3 done, 1 skipped, completed" and the like.
QString SummaryText(const BATCHCMD::BatchRunSummary& summary);

// One line per step as it ends: on stdout when it was carried out or skipped, on stderr otherwise.
class CStepLines : public BATCHCMD::IBatchRunObserver {
public:
    CStepLines(CConsole& console, CStepReporter& reports, const CDevLink& link)
        : m_console(console), m_reports(reports), m_link(link) {}

    void StepStarted(const BATCHCMD::BatchStep&) override { m_reports.Take(); }
    void StepEnded(const BATCHCMD::BatchStep& step, const BATCHCMD::StepResult& result) override;

private:
    CConsole& m_console;
    CStepReporter& m_reports;
    const CDevLink& m_link;
};

} // namespace cli
