#pragma once

#include "link/TrafficFiles.h"

#include <QElapsedTimer>
#include <QWidget>

class CTrafficFilterBar;
class CTrafficTableModel;
class CWorkbench;
class QAction;
class QKeyEvent;
class QLineEdit;
class QTableView;

// The communication log: the workbench's traffic records as a table, oldest
// first, following the newest record until the user scrolls up; a strip above it
// filters and finds, a line below it shows the current record whole.
class CMyOutput : public QWidget {
    Q_OBJECT
public:
    // The command that saves the log, in the File menu and the log's context menu.
    static constexpr int kSaveLogId = 32843;
    // New rows are painted at once at most this often, even while the link keeps the thread busy.
    static constexpr int kBusyPaintIntervalMs = 50;

    explicit CMyOutput(CWorkbench& bench, QWidget* parent = nullptr);

    CTrafficTableModel& Model() const { return *m_model; }
    QTableView* Table() const { return m_table; }
    CTrafficFilterBar* FilterBar() const { return m_bar; }
    QLineEdit* DetailLine() const { return m_detail; }

    // Whether new records scroll the table to its last row.
    bool IsFollowing() const;
    void SetFollowing(bool following);

    // The selected rows, top to bottom, as lines of the text log format, each ended by CR LF.
    void CopySelectedLines();
    void SelectAllLines();
    // Empties the log (the records are gone, not only the rows).
    void ClearLines();
    // Selects and shows the next (previous) row holding the find text; false when there is none.
    bool FindNext(bool backwards);

    // Asks for a file and its type (text, CSV or pcapng) and saves the log there.
    void ChooseSaveFile();
    // Writes every record the log holds to path in the format and reports how it went.
    bool SaveTo(const QString& path, TrafficFileFormat format);

    // The context menu's actions: copy, select all, clear, save.
    QAction* CopyAction() const { return m_copy; }
    QAction* SelectAllAction() const { return m_selectAll; }
    QAction* ClearAction() const { return m_clear; }
    QAction* SaveAction() const { return m_save; }
    void UpdateMenuActions();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetUpTable();
    int NameColumnWidth() const;
    void WatchScrolling();
    void ApplyFilter();
    void OnRowsInserted();
    void OnRowsRemoved(int count);
    void ScrollToNewest();
    void ShowDetail();
    void ShowContextMenu(const QPoint& position);
    // The keys the log takes for itself wherever the keyboard is in it: Ctrl+F, F3,
    // Shift+F3, Shift+Enter in the find box and the copy key in the table.
    enum class LogKey { None, Find, FindNext, FindPrevious, Copy };
    LogKey LogKeyOf(const QKeyEvent& key, const QObject* receiver) const;

    CWorkbench& m_bench;
    CTrafficTableModel* m_model;
    CTrafficFilterBar* m_bar;
    QTableView* m_table;
    QLineEdit* m_detail;
    QAction* m_copy;
    QAction* m_selectAll;
    QAction* m_clear;
    QAction* m_save;
    QString m_lastSavePath;
    QElapsedTimer m_sincePaint;
    bool m_following = true;
    // Set while the log itself moves the scroll bar, so only the user's scrolling pauses following.
    bool m_scrolling = false;
};
