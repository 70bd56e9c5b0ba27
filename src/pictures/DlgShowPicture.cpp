#include "pictures/DlgShowPicture.h"

#include "app/ResultReporter.h"
#include "dialogs/ControlId.h"
#include "link/DevCommands.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <algorithm>

CDlgShowPicture::CDlgShowPicture(CDevCommands& commands, QWidget* parent)
    : CDlgEnterCloses(parent), m_commands(commands), m_range(SlotRangeForCapacity(commands.Link().Info().maxPictures)) {
    setWindowTitle(QCoreApplication::translate("DlgShowPicture", "浏览图象"));
    m_field = WithControlId(new QLineEdit(this), 8081);
    m_field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_field));
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setMaximumWidth(fontMetrics().averageCharWidth() * 10);

    auto button = [this](int id, const char* caption, auto handler) {
        auto* b = WithControlId(new QPushButton(QString::fromUtf8(caption), this), id);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(button(8084, "|<", [this] { SetField(m_range.lowest); }));
    layout->addWidget(button(8085, "<", [this] { OnPrevious(); }));
    layout->addWidget(m_field);
    layout->addWidget(button(8082, ">", [this] { OnNext(); }));
    layout->addWidget(button(8083, ">|", [this] { SetField(m_range.highest); }));

    connect(m_field, &QLineEdit::textChanged, this, &CDlgShowPicture::OnFieldChanged);
    SetField(m_lastShown);
}

int CDlgShowPicture::ReadSlot() {
    const int slot = ReadSlotField(m_field->text(), m_range);
    if (slot < 0) {
        m_commands.Reporter().ShowResultText(ResultKind::Failure, InvalidSlotText(m_range));
        m_field->setFocus();
    }
    return slot;
}

void CDlgShowPicture::SetField(int slot) {
    const QString text = QString::number(slot);
    if (text == m_field->text()) {
        OnFieldChanged();
    } else {
        m_field->setText(text);
    }
}

void CDlgShowPicture::OnFieldChanged() {
    const int slot = ReadSlot();
    if (slot >= 0 && slot != m_lastShown) {
        m_lastShown = slot;
        m_commands.ShowPicture(slot);
    }
}

void CDlgShowPicture::OnPrevious() {
    const int slot = ReadSlot();
    if (slot >= 0) {
        SetField(std::max(slot - 1, m_range.lowest));
    }
}

void CDlgShowPicture::OnNext() {
    const int slot = ReadSlot();
    if (slot >= 0) {
        SetField(std::min(slot + 1, m_range.highest));
    }
}
