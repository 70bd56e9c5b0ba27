/*
 * A modal dialog with only a Stop button: the first time it is shown it starts the touch
 * demonstration on a connected terminal, and each close stops it there if the link is still
 * connected.
 */
#include "dialogs/DlgTouchExp.h"

#include "dialogs/ControlId.h"
#include "link/DevCommands.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QVBoxLayout>

CDlgTouchExp::CDlgTouchExp(CDevCommands& commands, QWidget* parent) : QDialog(parent), m_commands(commands) {
    setWindowTitle(QCoreApplication::translate("DlgTouchExp", "触摸体验"));
    auto* stop = WithControlId(new QPushButton(QCoreApplication::translate("DlgTouchExp", "停止"), this), 2);
    stop->setDefault(true);
    connect(stop, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stop);
    setMinimumWidth(fontMetrics().averageCharWidth() * 32);
}

void CDlgTouchExp::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Guards against repeated show events, such as after minimise and restore, so the
    // demonstration starts only once.
    if (!m_started) {
        m_started = true;
        if (m_commands.Link().IsConnected()) {
            m_commands.TouchExperience();
        }
    }
}

void CDlgTouchExp::done(int result) {
    // The base done runs first, so the dialog is already hidden when the stop commands go out.
    QDialog::done(result);
    // The connection is checked again here; if the link drops while the dialog is open, the stop
    // commands are skipped.
    if (m_commands.Link().IsConnected()) {
        StopOnTerminal();
    }
}

void CDlgTouchExp::StopOnTerminal() {
    m_commands.StopTouchExperience();
}
