#pragma once

#include <QString>

// Texts for a serial line that failed under an operation. The status bar and the
// command-line tool show the first; the others are lines of the communication log.

// The terminal's device went away (unplugged, powered off, the simulator ended).
QString DeviceGoneText(const QString& devicePath);
// A write to the terminal failed; systemText says why.
QString WriteFailureText(const QString& systemText);
// A read from the terminal failed; systemText says why.
QString ReadFailureText(const QString& systemText);
// A reply did not arrive whole within the wait.
QString ReplyMissingText(int received, int expected, int waitedMs);
// An operation ended early because a stop was asked for (Ctrl+C, a stop button).
QString StoppedText();
// An upload stopped after the terminal took its first bytes: it waits for the rest until restarted.
QString UploadCutShortText();
