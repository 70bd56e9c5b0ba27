/*
 * Builds a one-row dialog where the user picks or types a terminal slot, then stores the
 * terminal's current picture in it. Both the list of offered slots and the check in accept use
 * m_range, which SlotRangeForCapacity derives from the terminal's picture capacity.
 */
#include "pictures/DlgSavePicture.h"

#include "app/ResultReporter.h"
#include "dialogs/ControlId.h"
#include "link/DevCommands.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

CDlgSavePicture::CDlgSavePicture(CDevCommands& commands, QWidget* parent)
    : QDialog(parent), m_commands(commands), m_range(SlotRangeForCapacity(commands.Link().Info().maxPictures)) {
    setWindowTitle(QCoreApplication::translate("DlgSavePicture", "保存图象"));
    m_slots = WithControlId(new QComboBox(this), 8070);
    // The combo box is editable so that a slot can be typed as well as picked, and NoInsert keeps
    // typed numbers out of the list.
    m_slots->setEditable(true);
    m_slots->setInsertPolicy(QComboBox::NoInsert);
    m_slots->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_slots));
    for (int slot = m_range.lowest; slot <= m_range.highest; ++slot) {
        m_slots->addItem(QString::number(slot));
    }
    // The dialog opens with no slot chosen, so the user has to pick or type one.
    m_slots->setCurrentIndex(-1);

    auto* label = new QLabel(QCoreApplication::translate("DlgSavePicture", "保存在(&A):"), this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(m_slots);
    auto* ok = WithControlId(new QPushButton(QCoreApplication::translate("DlgSavePicture", "确定"), this), 1);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CDlgSavePicture::accept);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_slots, 1);
    layout->addWidget(ok);
    setMinimumWidth(fontMetrics().averageCharWidth() * 44);
}

void CDlgSavePicture::accept() {
    // ReadSlotField gives a negative value for text it cannot place in m_range. The dialog then
    // reports the error, returns focus to the field and stays open.
    const int slot = ReadSlotField(m_slots->currentText(), m_range);
    if (slot < 0) {
        m_commands.Reporter().ShowResultText(ResultKind::Failure, InvalidSlotText(m_range));
        m_slots->setFocus();
        return;
    }
    // The result of SavePicture is not checked: the dialog closes after the call either way.
    m_commands.SavePicture(slot);
    QDialog::accept();
}
