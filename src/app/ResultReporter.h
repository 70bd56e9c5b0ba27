#pragma once

#include "resources/StringTable.h"

#include <QString>

// How an operation ended; the status bar draws each kind in its own colours.
// Any other value shows the text plainly.
enum class ResultKind : int { Plain = 0, Info = 1, Success = 2, Failure = 3 };

// Where the core tells the user how an operation ended. The main frame shows
// results in the status bar; the command-line tool prints them; tests record them.
// Every call is made on the thread that owns the link (the GUI thread).
class IResultReporter {
public:
    virtual ~IResultReporter() = default;

    virtual void ShowResultText(ResultKind kind, const QString& text) = 0;

    // Puts the progress pane into a progress display (0 … 99) or back to normal (100 or more).
    virtual void SetPaneProgress(int percent, const QString& text) {
        Q_UNUSED(percent);
        Q_UNUSED(text);
    }
    // Wait cursor around operations that block for a while; calls nest.
    virtual void BeginWait() {}
    virtual void EndWait() {}
    // Lets the window repaint between the steps of a long operation.
    virtual void RepaintMainWindow() {}

    void ShowResult(ResultKind kind, int messageId) { ShowResultText(kind, LoadString(messageId)); }

    template <typename... Args> void ShowResultFormatted(ResultKind kind, int messageId, const Args&... args) {
        ShowResultText(kind, FormatString(messageId, args...));
    }
};

// Shows the wait cursor for the lifetime of the object.
class CWaitCursor {
public:
    explicit CWaitCursor(IResultReporter& reporter) : m_reporter(reporter) { m_reporter.BeginWait(); }
    ~CWaitCursor() { m_reporter.EndWait(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    IResultReporter& m_reporter;
};
