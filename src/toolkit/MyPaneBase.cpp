/*
 * CMyTabCtrl is a document-mode tab widget with a base line under its tabs. CMyPaneBase is a
 * closable dock whose only content is that tab widget. The close button sits in the tab strip's
 * top-right corner and hides the dock.
 */
#include "toolkit/MyPaneBase.h"

#include "toolkit/MyTheme.h"

#include <QCoreApplication>
#include <QTabBar>
#include <QToolButton>

CMyTabCtrl::CMyTabCtrl(QWidget* parent) : QTabWidget(parent) {
    setDocumentMode(true);
    tabBar()->setDrawBase(true);
    tabBar()->setExpanding(false);
}

CMyPaneBase::CMyPaneBase(int id, const QString& tabTitle, QWidget* parent)
    : QDockWidget(tabTitle, parent), m_id(id), m_tabTitle(tabTitle), m_tabs(new CMyTabCtrl(this)),
      m_close(new QToolButton(m_tabs)) {
    // The name is built from the id, so each pane needs its own id to be told apart, for example
    // when QMainWindow saves or restores its docks.
    setObjectName(QStringLiteral("Pane%1").arg(id));
    setFeatures(QDockWidget::DockWidgetClosable);
    // The tab strip carries the title and the close button, so the dock needs no caption.
    setTitleBarWidget(new QWidget(this));
    m_close->setIcon(CMyTheme::Icon(QStringLiteral("pane-close")));
    m_close->setIconSize(QSize(12, 12));
    m_close->setAutoRaise(true);
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setToolTip(QCoreApplication::translate("MyPaneBase", "关闭"));
    // Hides the dock rather than deleting it, so it can be shown again with its control.
    connect(m_close, &QToolButton::clicked, this, &QDockWidget::hide);
    m_tabs->setCornerWidget(m_close, Qt::TopRightCorner);
    setWidget(m_tabs);
}

void CMyPaneBase::SetControl(QWidget* control) {
    // QTabWidget::clear removes the tabs without deleting their pages, so an earlier control stays
    // owned by the tab widget.
    m_tabs->clear();
    m_tabs->addTab(control, m_tabTitle);
}
