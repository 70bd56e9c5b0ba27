/*
 * Shows two colour buttons for the terminal's text foreground and background, starting from the
 * pair remembered in settings, and a label that previews the pair. Each click on a colour button
 * repaints the preview. OK saves the pair before sending it, so the choice is remembered even if
 * the send fails, and the dialog closes only when SetColor succeeds. Close rejects without saving
 * or sending.
 */
#include "dialogs/DlgSetColor.h"

#include "app/ColorRef.h"
#include "dialogs/ColorButton.h"
#include "dialogs/ControlId.h"
#include "dialogs/DeviceSettings.h"
#include "link/DevCommands.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CDlgSetColor::CDlgSetColor(CDevCommands& commands, QSettings& settings, QWidget* parent)
    : QDialog(parent), m_commands(commands), m_settings(settings) {
    setWindowTitle(QCoreApplication::translate("DlgSetColor", "设置颜色"));
    const ColorPair remembered = LoadColorSettings(m_settings);
    m_fore = WithControlId(new CColorButton(QCoreApplication::translate("DlgSetColor", "前景色(&F)..."), this), 8070);
    m_back = WithControlId(new CColorButton(QCoreApplication::translate("DlgSetColor", "背景色(&B)..."), this), 8071);
    m_fore->SetColor(remembered.foreground);
    m_back->SetColor(remembered.background);
    // Neither colour button becomes the default when it has focus, so Enter still goes to OK.
    m_fore->setAutoDefault(false);
    m_back->setAutoDefault(false);
    m_preview = new QLabel(QCoreApplication::translate("DlgSetColor", "文字 Text 123"), this);
    m_preview->setObjectName(QStringLiteral("ColorPreview"));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setMinimumHeight(fontMetrics().height() * 3);

    auto* ok = WithControlId(new QPushButton(QCoreApplication::translate("DlgSetColor", "确定"), this), 1);
    ok->setDefault(true);
    auto* close = WithControlId(new QPushButton(QCoreApplication::translate("DlgSetColor", "关闭"), this), 2);
    connect(ok, &QPushButton::clicked, this, &CDlgSetColor::OnOk);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after the button's own chooser, so the preview shows the colour just chosen.
    for (CColorButton* button : {m_fore, m_back}) {
        connect(button, &QPushButton::clicked, this, &CDlgSetColor::UpdatePreview);
    }

    auto* colours = new QHBoxLayout;
    colours->addWidget(m_fore);
    colours->addWidget(m_back);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(colours);
    layout->addWidget(m_preview);
    layout->addLayout(buttons);
    setMinimumWidth(fontMetrics().averageCharWidth() * 44);
    // Called once here so the preview shows the remembered colours before any button is clicked.
    UpdatePreview();
}

ColorPair CDlgSetColor::Choice() const {
    return {m_fore->Color(), m_back->Color()};
}

// Both colours are converted from their stored form to QColor and written into a style sheet as
// #rrggbb names; each call replaces the previous sheet.
void CDlgSetColor::UpdatePreview() {
    const ColorPair colors = Choice();
    m_preview->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; }")
                                 .arg(ColorFromRef(colors.foreground).name(), ColorFromRef(colors.background).name()));
}

void CDlgSetColor::OnOk() {
    const ColorPair colors = Choice();
    // Saving comes first, so a failed send still leaves the choice in settings and keeps the
    // dialog open.
    SaveColorSettings(m_settings, colors);
    if (m_commands.SetColor(colors)) {
        accept();
    }
}
