#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

#include <vector>

// One pane of the status bar: plain text, a result on a colour gradient, or a
// progress bar beside its text.
class CMyStatusPane : public QWidget {
    Q_OBJECT
public:
    enum class State { Normal, Result, Progress };
    // Texts longer than this are cut.
    static constexpr int kMaxTextLength = 259;

    CMyStatusPane(int id, bool fitsText, QWidget* parent);

    int Id() const { return m_id; }
    QString Text() const { return m_text; }
    // The text as the pane draws it: cut with "…" when it does not fit the pane.
    QString ShownText() const;
    State PaneState() const { return m_state; }
    int Percent() const { return m_percent; }
    QColor LeftColour() const { return m_left; }
    QColor RightColour() const { return m_right; }
    qint64 ResultShownAt() const { return m_resultShownAt; }

    void SetText(const QString& text);
    void SetNormal();
    void SetResult(const QColor& left, const QColor& right, qint64 shownAt);
    void SetProgress(int percent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A text cut at the pane's edge is shown whole as the pane's tooltip.
    void UpdateToolTip();
    void PaintNormal(QPainter& painter, const QRect& area);
    void PaintResult(QPainter& painter, const QRect& area);
    void PaintProgress(QPainter& painter, const QRect& area);

    int m_id;
    bool m_fitsText;
    QString m_text;
    State m_state = State::Normal;
    int m_percent = 0;
    QColor m_left;
    QColor m_right;
    qint64 m_resultShownAt = 0;
};

// A status bar made of panes, the first of which carries messages. Results stay
// for the result duration and then give way to the idle text.
class CMyStatusBar : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int kTextMargin = 3;

    explicit CMyStatusBar(QWidget* parent = nullptr);

    // Adds a pane; the first pane added takes all the width the others leave.
    CMyStatusPane* AddPane(int id, const QString& text);
    int PaneCount() const { return int(m_panes.size()); }
    CMyStatusPane* Pane(int index) const;
    CMyStatusPane* PaneById(int id) const;

    void SetIdleText(const QString& text) { m_idleText = text; }
    QString IdleText() const { return m_idleText; }
    void SetResultDuration(int milliseconds) { m_resultDuration = milliseconds; }
    int ResultDuration() const { return m_resultDuration; }
    bool IsExpiryTimerActive() const { return m_expiry.isActive(); }
    int ExpiryTimerPeriod() const { return m_expiry.interval(); }

    // Plain text in a pane: ignored while the pane shows progress, ends a result.
    void SetPaneText(int index, const QString& text);
    // A control's prompt in the message pane. A result stays until the pointer
    // moves onto another control or a menu is open: a control under a pointer
    // that has not moved repeats its prompt when a dialog closes over it, and
    // an empty prompt (the pointer leaving a control) never wipes a result.
    void ShowPrompt(const QString& prompt);
    // A result in the message pane, in the given gradient with white text.
    void ShowResultColours(const QString& text, const QColor& left, const QColor& right);
    // Sets the pane's text; percent -1 or 100 shows it plainly, any other value as progress.
    void SetPaneProgress(int index, int percent, const QString& text);

    QSize sizeHint() const override;

private:
    void OnExpiryTick();
    bool PromptEndsResult() const;

    std::vector<CMyStatusPane*> m_panes;
    QString m_idleText;
    int m_resultDuration = 5000;
    QTimer m_expiry;
    QElapsedTimer m_clock;
    // Where the pointer was, and over which control, when the message pane's result was shown.
    QPoint m_resultPointer;
    QPointer<QWidget> m_resultControl;
};
