/*
 * Checks a chosen file against the loaded font library. The library's glyph size decides its
 * character set, the injected reader turns the file into placed texts, and FindUnshownCharacters
 * finds each character the library content cannot show. Browse, the Check button and Enter in the
 * path field all run Check, which clears and refills the list and the summary each time. Findings
 * and Summary expose the results as plain text.
 */
#include "fonts/DlgCheckText.h"

#include "fonts/FontLibrary.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

CDlgCheckText::CDlgCheckText(const CFontLibrary& library, TextsReader reader, const QString& folder, QWidget* parent)
    : QDialog(parent), m_library(library), m_reader(std::move(reader)) {
    setWindowTitle(
        QCoreApplication::translate("DlgCheckText", "检查文本 - %1").arg(QFileInfo(library.Path()).fileName()));
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("path"));
    m_path->setPlaceholderText(QCoreApplication::translate("DlgCheckText", "文本文件或批处理文件 (.obf)"));
    // The start folder is stored on the edit as a dynamic property; Browse reads it back only
    // while the path field is empty.
    m_path->setProperty("folder", folder);
    auto* browse = new QPushButton(QCoreApplication::translate("DlgCheckText", "浏览(&B)..."), this);
    auto* check = new QPushButton(QCoreApplication::translate("DlgCheckText", "检查(&C)"), this);
    check->setObjectName(QStringLiteral("check"));
    check->setDefault(true);
    m_findings = new QListWidget(this);
    m_findings->setObjectName(QStringLiteral("findings"));
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QCoreApplication::translate("DlgCheckText", "关闭"));

    auto* file = new QHBoxLayout;
    file->addWidget(new QLabel(QCoreApplication::translate("DlgCheckText", "文件(&F):"), this));
    file->addWidget(m_path, 1);
    file->addWidget(browse);
    file->addWidget(check);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(file);
    layout->addWidget(m_findings, 1);
    layout->addWidget(m_summary);
    layout->addWidget(buttons);
    // Sized from the font, so the dialog holds about 80 average characters across and 24 lines
    // down.
    resize(fontMetrics().averageCharWidth() * 80, fontMetrics().height() * 24);

    connect(browse, &QPushButton::clicked, this, &CDlgCheckText::Browse);
    connect(check, &QPushButton::clicked, this, &CDlgCheckText::Check);
    connect(m_path, &QLineEdit::returnPressed, this, &CDlgCheckText::Check);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgCheckText::reject);
}

void CDlgCheckText::Browse() {
    // The file dialog starts at the typed path when there is one, otherwise at the folder given at
    // construction.
    const QString start = m_path->text().isEmpty() ? m_path->property("folder").toString() : m_path->text();
    const QString path = QFileDialog::getOpenFileName(
        this, QCoreApplication::translate("DlgCheckText", "检查文本"), start,
        QCoreApplication::translate("DlgCheckText", "文本或批处理文件 (*.txt *.obf);;所有文件 (*)"));
    // A cancelled file dialog returns an empty path and leaves the field and the results as they
    // were.
    if (!path.isEmpty()) {
        m_path->setText(path);
        Check();
    }
}

void CDlgCheckText::Check() {
    // Cleared first, so an early return shows no findings from the previous file, only the new
    // summary.
    m_findings->clear();
    const QSize glyphSize(m_library.GlyphWidth(), m_library.GlyphHeight());
    // Without a character set nothing can be checked, so the reader is never called in that case.
    const std::optional<GlyphCharset> charset = CharsetForGlyphSize(glyphSize);
    if (!charset) {
        m_summary->setText(QCoreApplication::translate(
                               "DlgCheckText", "看不出 %1 x %2 字库的字符集（GB2312 须为方形，ASCII 须宽为高的一半）")
                               .arg(glyphSize.width())
                               .arg(glyphSize.height()));
        return;
    }
    QList<PlacedText> texts;
    QString error;
    // The path is trimmed before reading. The reader either fills texts or explains its failure in
    // error, which becomes the summary.
    if (!m_reader(m_path->text().trimmed(), texts, error)) {
        m_summary->setText(error);
        return;
    }
    const QList<UnshownCharacter> unshown = FindUnshownCharacters({m_library.Content(), glyphSize, *charset}, texts);
    for (const UnshownCharacter& character : unshown) {
        m_findings->addItem(DescribeUnshown(character));
    }
    // %n with the count lets translations pick a plural form; with 3 unshown characters the count
    // shows as 3.
    m_summary->setText(unshown.isEmpty() ? QCoreApplication::translate("DlgCheckText", "文本中的字符本字库都能显示")
                                         : QCoreApplication::translate("DlgCheckText", "%n 个字符本字库不能显示",
                                                                       nullptr, int(unshown.size())));
}

// Read back from the list widget, so it reflects the last Check.
QStringList CDlgCheckText::Findings() const {
    QStringList lines;
    for (int i = 0; i < m_findings->count(); ++i) {
        lines.append(m_findings->item(i)->text());
    }
    return lines;
}

QString CDlgCheckText::Summary() const {
    return m_summary->text();
}
