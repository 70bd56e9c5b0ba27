#pragma once

#include "link/TrafficSink.h"

#include <QListWidget>

class QAction;

// The communication log: one line per buffer sent or received, in hexadecimal,
// newest on top, with an icon for the direction; a failure of the line is a red
// line of text with an error icon.
class CMyOutput : public QListWidget, public ITrafficSink {
    Q_OBJECT
public:
    static constexpr int kLineLimit = 256;
    static constexpr int kByteLimit = 256;
    // A copied line keeps at most this many characters.
    static constexpr int kCopyLineLimit = 1023;

    explicit CMyOutput(QWidget* parent = nullptr);

    // Adds a line for the first 256 bytes and shows it at once; nothing for no bytes.
    void LogTraffic(TrafficDirection direction, const quint8* bytes, int count) override;
    // Adds the text as a line of its own, without a direction icon.
    void LogNote(const QString& text) override;
    void LogFailure(const QString& text) override;

    // "FD 02 …": two upper-case digits per byte, separated by blanks.
    static QString HexLine(const quint8* bytes, int count);

    void CopySelectedLines();
    void SelectAllLines();
    void ClearLines();
    // The context menu's actions: copy, select all, clear.
    QAction* CopyAction() const { return m_copy; }
    QAction* SelectAllAction() const { return m_selectAll; }
    QAction* ClearAction() const { return m_clear; }
    void UpdateMenuActions();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void AddLine(QListWidgetItem* item);

    QAction* m_copy;
    QAction* m_selectAll;
    QAction* m_clear;
};
