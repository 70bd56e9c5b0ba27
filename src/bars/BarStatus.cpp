#include "bars/BarStatus.h"

#include "resources/StringTable.h"

// Sets up the status bar: pane 0 shows the idle text, and the information panes follow in
// InfoPaneIds order, each starting with its own string. Results stay shown for 86400000 ms, which
// is 24 hours.
CBarStatus::CBarStatus(QWidget* parent) : CMyStatusBar(parent) {
    setObjectName(QStringLiteral("StatusBar"));
    SetIdleText(LoadString(57345));
    SetResultDuration(kResultDurationMs);
    AddPane(0, IdleText());
    for (int id : InfoPaneIds()) {
        AddPane(id, LoadString(id));
    }
}

const QList<int>& CBarStatus::InfoPaneIds() {
    static const QList<int> ids = {32800, 32802, 32803, 32801};
    return ids;
}

std::pair<QColor, QColor> CBarStatus::ResultColours(ResultKind kind) {
    switch (kind) {
    case ResultKind::Info:
        return {QColor(0, 84, 227), QColor(61, 149, 255)};
    case ResultKind::Success:
        return {QColor(25, 100, 25), QColor(120, 220, 150)};
    case ResultKind::Failure:
        return {QColor(180, 0, 30), QColor(250, 130, 150)};
    case ResultKind::Plain:
        break;
    }
    // Plain has no colours and gets a pair of default, invalid QColors.
    return {};
}

void CBarStatus::ShowResultKind(ResultKind kind, const QString& text) {
    if (kind == ResultKind::Info || kind == ResultKind::Success || kind == ResultKind::Failure) {
        const auto [left, right] = ResultColours(kind);
        ShowResultColours(text, left, right);
        return;
    }
    // Plain results go straight to the message pane, and an empty text puts the idle text back.
    SetPaneText(kMessagePane, text.isEmpty() ? IdleText() : text);
}
