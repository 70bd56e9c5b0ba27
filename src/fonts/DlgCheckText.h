#pragma once

#include "fonts/FontTextCheck.h"

#include <QDialog>

#include <functional>

class CFontLibrary;
class QLabel;
class QLineEdit;
class QListWidget;

// 检查文本: which characters of a text file, or of a batch file's ShowText steps,
// the loaded library cannot show, each with its place.
class CDlgCheckText : public QDialog {
    Q_OBJECT
public:
    // Reads the texts of a file to check; false with the reason for the user.
    using TextsReader = std::function<bool(const QString& path, QList<PlacedText>& texts, QString& error)>;

    CDlgCheckText(const CFontLibrary& library, TextsReader reader, const QString& folder, QWidget* parent = nullptr);

    // Checks the file named in the dialog and lists what the library cannot show.
    void Check();
    // The lines listed, one per character that cannot be shown.
    QStringList Findings() const;
    QString Summary() const;

private:
    void Browse();

    const CFontLibrary& m_library;
    TextsReader m_reader;
    QLineEdit* m_path = nullptr;
    QListWidget* m_findings = nullptr;
    QLabel* m_summary = nullptr;
};
