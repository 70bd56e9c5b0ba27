/*
 * Builds the slot map dialog: paging buttons around a digits-only field, a grid of the terminal's
 * slots and a label for slot-cache errors. All navigation goes through SetField, which leads to
 * OnFieldChanged. That handler checks the text, moves the grid's current row and asks the terminal
 * to show the slot unless it is m_lastShown. The grid's store and clear actions are wrapped so
 * that each one refreshes the cache-error label afterwards.
 */
#include "pictures/DlgShowPicture.h"

#include "app/ResultReporter.h"
#include "dialogs/ControlId.h"
#include "link/DevCommands.h"
#include "link/SlotCatalogue.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <algorithm>

CDlgShowPicture::CDlgShowPicture(CDevCommands& commands, QWidget* parent, CSlotMapGrid::Actions actions)
    : CDlgEnterCloses(parent), m_commands(commands), m_range(SlotRangeForCapacity(commands.Link().Info().maxPictures)) {
    setWindowTitle(QCoreApplication::translate("DlgShowPicture", "浏览图象"));
    m_field = WithControlId(new QLineEdit(this), 8081);
    // The validator only keeps the text to digits. Checking the range is left to ReadSlot.
    m_field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_field));
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setMaximumWidth(fontMetrics().averageCharWidth() * 10);

    auto button = [this](int id, const char* caption, auto handler) {
        auto* b = WithControlId(new QPushButton(QString::fromUtf8(caption), this), id);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    auto* paging = new QHBoxLayout;
    paging->addStretch();
    paging->addWidget(button(8084, "|<", [this] { SetField(m_range.lowest); }));
    paging->addWidget(button(8085, "<", [this] { OnPrevious(); }));
    paging->addWidget(m_field);
    paging->addWidget(button(8082, ">", [this] { OnNext(); }));
    paging->addWidget(button(8083, ">|", [this] { SetField(m_range.highest); }));
    paging->addStretch();

    // If the caller gives no clear action, clearing goes straight to ClearPicture on the terminal.
    if (!actions.clearSlot) {
        actions.clearSlot = [this](int slot) { m_commands.ClearPicture(slot); };
    }
    // Storing or clearing may fail to reach the cache: the grid says so below.
    auto store = actions.storePicture;
    // A missing store action is skipped rather than called, but the cache label is still refreshed
    // after it.
    actions.storePicture = [this, store](int slot) {
        if (store) {
            store(slot);
        }
        ShowCacheProblem();
    };
    auto clear = actions.clearSlot;
    actions.clearSlot = [this, clear](int slot) {
        clear(slot);
        ShowCacheProblem();
    };
    const CDevInfo& info = commands.Link().Info();
    // The grid gets one cell per slot in m_range. For example, a range from 1 to 10 gives 10
    // cells.
    m_grid = new CSlotMapGrid(commands.SlotCatalogue(), m_range.highest - m_range.lowest + 1,
                              QSize(info.width, info.height), std::move(actions), this);
    // A click on a slot shows it even when it was the slot shown last.
    connect(m_grid, &CSlotMapGrid::slotChosen, this, [this](int slot) {
        // Resetting m_lastShown makes OnFieldChanged send ShowPicture even for the slot that was
        // shown last.
        m_lastShown = -1;
        SetField(slot);
    });
    m_cacheProblem = new QLabel(this);
    m_cacheProblem->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(paging);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_cacheProblem);
    ShowCacheProblem();
    // The window is sized for at most 6 columns and 3 rows of cells, plus fixed margins. For
    // example, 20 slots give 6 columns and (20+5)/6 = 4 rows, which is clamped to 3.
    const int columns = qBound(1, m_grid->count(), 6);
    const int rows = qBound(1, (m_grid->count() + columns - 1) / columns, 3);
    resize(m_grid->gridSize().width() * columns + 60, m_grid->gridSize().height() * rows + 120);

    connect(m_field, &QLineEdit::textChanged, this, &CDlgShowPicture::OnFieldChanged);
    // Fills the field with m_lastShown, which starts at 0. Because that slot equals m_lastShown,
    // the first pass only selects it in the grid and does not send it to the terminal.
    SetField(m_lastShown);
}

void CDlgShowPicture::ShowCacheProblem() {
    const CSlotCatalogue* catalogue = m_commands.SlotCatalogue();
    // With no catalogue there is no error text, and an empty text hides the label.
    const QString problem = catalogue != nullptr ? catalogue->LastError() : QString();
    m_cacheProblem->setText(problem);
    m_cacheProblem->setVisible(!problem.isEmpty());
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
    // setText with unchanged text emits no textChanged signal, so the handler is called directly.
    // For new text, the signal calls it.
    if (text == m_field->text()) {
        OnFieldChanged();
    } else {
        m_field->setText(text);
    }
}

void CDlgShowPicture::OnFieldChanged() {
    const int slot = ReadSlot();
    if (slot >= 0) {
        // Grid rows count from m_range.lowest. For example, slot 5 with lowest 1 is row 4.
        m_grid->setCurrentRow(slot - m_range.lowest);
    }
    if (slot >= 0 && slot != m_lastShown) {
        m_lastShown = slot;
        m_commands.ShowPicture(slot);
    }
}

void CDlgShowPicture::OnPrevious() {
    const int slot = ReadSlot();
    if (slot >= 0) {
        // The result is clamped, so Previous at the lowest slot sets the same text, which SetField
        // still treats as a change.
        SetField(std::max(slot - 1, m_range.lowest));
    }
}

void CDlgShowPicture::OnNext() {
    const int slot = ReadSlot();
    if (slot >= 0) {
        // Next stops at m_range.highest in the same way.
        SetField(std::min(slot + 1, m_range.highest));
    }
}
