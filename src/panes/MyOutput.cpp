#include "panes/MyOutput.h"

#include "resources/StringTable.h"
#include "toolkit/MyTheme.h"

#include <QAction>
#include <QClipboard>
#include <QColor>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMenu>

namespace {

QAction* MakeAction(const QString& text, int id, QObject* parent) {
    auto* action = new QAction(text, parent);
    action->setStatusTip(LoadPrompt(id));
    return action;
}

} // namespace

CMyOutput::CMyOutput(QWidget* parent)
    : QListWidget(parent), m_copy(MakeAction(QCoreApplication::translate("MyOutput", "复制(&C)"), 32840, this)),
      m_selectAll(MakeAction(QCoreApplication::translate("MyOutput", "全选(&A)"), 32841, this)),
      m_clear(MakeAction(QCoreApplication::translate("MyOutput", "清空(&D)"), 32842, this)) {
    setObjectName(QStringLiteral("Log"));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setAlternatingRowColors(true);
    setIconSize(QSize(16, 16));
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    connect(m_copy, &QAction::triggered, this, &CMyOutput::CopySelectedLines);
    connect(m_selectAll, &QAction::triggered, this, &CMyOutput::SelectAllLines);
    connect(m_clear, &QAction::triggered, this, &CMyOutput::ClearLines);
}

QString CMyOutput::HexLine(const quint8* bytes, int count) {
    static const char digits[] = "0123456789ABCDEF";
    QString text;
    text.reserve(count * 3);
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            text += QLatin1Char(' ');
        }
        text += QLatin1Char(digits[bytes[i] >> 4]);
        text += QLatin1Char(digits[bytes[i] & 0x0F]);
    }
    return text;
}

void CMyOutput::LogTraffic(TrafficDirection direction, const quint8* bytes, int count) {
    const int n = qMin(count, kByteLimit);
    if (bytes == nullptr || n <= 0) {
        return;
    }
    const QString icon =
        direction == TrafficDirection::Sent ? QStringLiteral("log-sent") : QStringLiteral("log-received");
    AddLine(new QListWidgetItem(CMyTheme::Icon(icon), HexLine(bytes, n)));
}

void CMyOutput::LogNote(const QString& text) {
    AddLine(new QListWidgetItem(text));
}

void CMyOutput::LogFailure(const QString& text) {
    auto* item = new QListWidgetItem(CMyTheme::Icon(QStringLiteral("log-error")), text);
    item->setForeground(QColor(0xC0, 0x20, 0x20));
    AddLine(item);
}

void CMyOutput::AddLine(QListWidgetItem* item) {
    if (count() >= kLineLimit) {
        delete takeItem(kLineLimit - 1);
    }
    insertItem(0, item);
    // The sender may keep the thread busy for a long exchange; the line must show now.
    if (isVisible()) {
        viewport()->repaint();
    }
}

void CMyOutput::CopySelectedLines() {
    QString text;
    for (int row = 0; row < count(); ++row) {
        if (item(row)->isSelected()) {
            text += item(row)->text().left(kCopyLineLimit) + QStringLiteral("\r\n");
        }
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(text);
    }
}

void CMyOutput::SelectAllLines() {
    setUpdatesEnabled(false);
    selectAll();
    setUpdatesEnabled(true);
}

void CMyOutput::ClearLines() {
    clear();
}

void CMyOutput::UpdateMenuActions() {
    m_copy->setEnabled(!selectedItems().isEmpty());
    m_selectAll->setEnabled(count() > 0);
    m_clear->setEnabled(count() > 0);
}

void CMyOutput::contextMenuEvent(QContextMenuEvent* event) {
    UpdateMenuActions();
    QMenu menu(this);
    menu.addAction(m_copy);
    menu.addAction(m_selectAll);
    menu.addAction(m_clear);
    menu.exec(event->globalPos());
}
