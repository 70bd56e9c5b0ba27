/*
 * Shows the path of the file it was last given. Both open calls ignore the size arguments; they
 * store the path and schedule a repaint, and painting centres that path in the placeholder text
 * colour with the platform's separators.
 */
#include "frame/FileViews.h"

#include <QDir>
#include <QPainter>

CFileNameView::CFileNameView(QWidget* parent) : CMyViewBase(parent) {}

void CFileNameView::OpenPicture(const QString& path, int, int) {
    SetPath(path);
}

void CFileNameView::LoadFontLibrary(const QString& path, int, int) {
    SetPath(path);
}

void CFileNameView::SetPath(const QString& path) {
    m_path = path;
    update();
}

void CFileNameView::paintEvent(QPaintEvent* event) {
    CMyViewBase::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(rect(), Qt::AlignCenter, QDir::toNativeSeparators(m_path));
}
