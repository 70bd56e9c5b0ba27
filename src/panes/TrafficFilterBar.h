#pragma once

#include "link/TrafficLog.h"
#include "panes/TrafficTableModel.h"

#include <QTimer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

// The strip above the communication log: which records it shows (directions,
// command, text), the text to find, how times are counted and whether it follows
// the newest record.
class CTrafficFilterBar : public QWidget {
    Q_OBJECT
public:
    // A typed filter text applies once the typing pauses this long.
    static constexpr int kTypingPauseMs = 200;

    explicit CTrafficFilterBar(QWidget* parent = nullptr);

    // The records the choices let through; the text only while "筛选" is on.
    TrafficFilter Filter() const;
    QString FindText() const;
    TrafficTimeMode TimeMode() const;
    bool IsFollowing() const;
    // Shows whether the log follows, without telling anyone.
    void ShowFollowing(bool following);
    // Puts the keyboard in the find box with its text selected.
    void FocusFind();

    QCheckBox* DirectionBox(TrafficKind kind) const;
    QComboBox* CommandBox() const { return m_command; }
    QLineEdit* FindBox() const { return m_find; }
    QCheckBox* TextFilterBox() const { return m_textFilter; }
    QComboBox* TimeBox() const { return m_time; }
    QToolButton* FollowButton() const { return m_follow; }
    QToolButton* FindButton(bool backwards) const { return backwards ? m_previous : m_next; }

signals:
    void FilterChanged();
    void FindRequested(bool backwards);
    void TimeModeChanged(TrafficTimeMode mode);
    void FollowToggled(bool following);

private:
    void FillCommands();
    void OnFindTextEdited();

    QCheckBox* m_sent;
    QCheckBox* m_received;
    QCheckBox* m_notes;
    QComboBox* m_command;
    QLineEdit* m_find;
    QCheckBox* m_textFilter;
    QToolButton* m_previous;
    QToolButton* m_next;
    QComboBox* m_time;
    QToolButton* m_follow;
    QTimer m_typingPause;
};
