#pragma once

#include <QStringList>
#include <QTreeWidget>

class IResultReporter;

// The group of a file-list entry.
enum class FileGroup : int { Picture = 1, Font = 2 };

// What the file list asks of the window around it.
class IFileListHost {
public:
    virtual ~IFileListHost() = default;
    virtual bool IsPictureFile(const QString& path) = 0;
    // An entry became selected and focused: open its file in its view.
    virtual void OpenListFile(const QString& path, FileGroup group) = 0;
    // An entry was clicked: show its group's view without loading anything.
    virtual void ShowGroupView(FileGroup group) = 0;
    // A file was added: remember it in the recent file list and show the list.
    virtual void OnListFileAdded(const QString& path) = 0;
    // An entry was removed: close whatever file the shown view holds and go home.
    virtual void OnListFileRemoved() = 0;
    virtual void ShowHomeView() = 0;
    virtual void SetFileListShown(bool shown) = 0;
    virtual IResultReporter& Reporter() = 0;
};

// The list of the picture and font library files opened in this run, in two
// groups; selecting an entry opens its file in its view.
class CMyList : public QTreeWidget {
    Q_OBJECT
public:
    // Results of AddListFile.
    static constexpr int kAdded = 0;
    static constexpr int kNoPath = 87;
    static constexpr int kAlreadyListed = 80;
    static constexpr int kNotAccepted = 110;
    static constexpr int kNotFound = 2;

    explicit CMyList(IFileListHost& host, QWidget* parent = nullptr);

    int AddListFile(const QString& path, FileGroup group);
    // Adds each path, selects the first one when nothing is selected, reports the counts; returns the number added.
    int AddListFiles(const QStringList& paths, FileGroup group);
    // Selects and focuses the entry of the path (opening it); false when it is not listed.
    bool SelectListFile(const QString& path);
    void RemoveSelectedFile();
    void ClearFileList();

    // Paths in the order they were added (letter case matters).
    const QStringList& Paths() const { return m_paths; }
    int FileCount() const { return int(m_paths.size()); }
    bool HasSelection() const { return SelectedEntry() != nullptr; }
    QString SelectedPath() const;
    QTreeWidgetItem* GroupItem(FileGroup group) const;

private:
    QTreeWidgetItem* SelectedEntry() const;
    QTreeWidgetItem* FindEntry(const QString& path) const;
    void OnSelectionState();
    void OnClicked(QTreeWidgetItem* item);
    void UpdateGroupVisibility();

    IFileListHost& m_host;
    QStringList m_paths;
    QTreeWidgetItem* m_pictureGroup;
    QTreeWidgetItem* m_fontGroup;
    // The entry that was last selected and focused at once.
    QTreeWidgetItem* m_active = nullptr;
    bool m_removing = false;
};
