#pragma once

#include "app/ResultReporter.h"
#include "toolkit/MyStatusBar.h"

// The status bar: the message pane and the four terminal information panes
// (resolution, baud rate, picture count, version).
class CBarStatus : public CMyStatusBar {
    Q_OBJECT
public:
    static constexpr int kMessagePane = 0;
    static constexpr int kResultDurationMs = 86400000;

    explicit CBarStatus(QWidget* parent = nullptr);

    // The ids of the information panes in their order on the bar.
    static const QList<int>& InfoPaneIds();
    // Shows a result in the colours of its kind; other kinds show the text plainly
    // (the idle text when it is empty).
    void ShowResultKind(ResultKind kind, const QString& text);
    // The gradient of a result kind, left then right.
    static std::pair<QColor, QColor> ResultColours(ResultKind kind);
};
